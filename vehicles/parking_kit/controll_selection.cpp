/*
 * Stores the chosen id under the key that InputSystem::Start reads, so a choice counts from the
 * next such start.
 */
#include "vehicles/parking_kit/controll_selection.h"

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/persistent_store.h"

namespace ts {

void ControllSelection::SelectControl(int id) {
    engine().store().WriteInt(keys::kControlType, id);
}

void ControllSelection::SetFalse(GameObject* target) {
    if (target) target->SetActive(false);
}

}  // namespace ts
