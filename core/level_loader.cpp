/*
 * Hides every listed layout, then activates the one the stored level number selects.
 */
#include "core/level_loader.h"

#include <algorithm>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {

int LevelLoader::LevelToShow(int stored_level, int level_count) {
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs low <= high;
    // with 3 levels, a stored 7 gives 2.
    return std::clamp(stored_level, 0, std::max(0, level_count - 1));
}

void LevelLoader::Start() {
    for (auto& level : Levels)
        if (level) level->SetActive(false);
    if (Levels.empty()) return;
    int shown = LevelToShow(engine().store().ReadInt(keys::kLevelId, 0), static_cast<int>(Levels.size()));
    if (Levels[shown]) Levels[shown]->SetActive(true);
}

}  // namespace ts
