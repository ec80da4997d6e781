/*
 * The trigger is chosen from isOpen before it flips, so presses alternate between Open and Close.
 */
#include "activities/door_script.h"

#include "platform/core/log.h"

namespace ts {

void DoorScript::DoorOpen() {
    if (animator) animator->SetTrigger(isOpen ? "Close" : "Open");
    isOpen = !isOpen;
}

std::string DoorScript::Describe() const {
    return Str("isOpen=", isOpen ? "true" : "false");
}

}  // namespace ts
