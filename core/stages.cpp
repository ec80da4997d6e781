/*
 * Gathers a car's fitted stages with one integer read per category, placed in the array by Stage's
 * enum order.
 */
#include "core/stages.h"

#include "platform/store/persistent_store.h"

namespace ts {

std::array<int, keys::kStageCount> StoredStages(const PersistentStore& store, int car) {
    std::array<int, keys::kStageCount> stages{};
    for (size_t c = 0; c < stages.size(); ++c)
        stages[c] = store.ReadInt(keys::StageSelected(car, static_cast<keys::Stage>(c)), 0);
    return stages;
}

}  // namespace ts
