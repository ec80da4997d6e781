/*
 * The flag flips on every call, even when no animator is set and so no trigger fires.
 */
#include "vehicles/parking_kit/lauge_script.h"

#include "platform/core/log.h"

namespace ts {

void LaugeScript::LaugeOpen() {
    if (animator) animator->SetTrigger(isOpen ? "IsClose" : "IsOpen");
    isOpen = !isOpen;
}

std::string LaugeScript::Describe() const {
    return Str("LaugeScript isOpen=", isOpen ? "true" : "false");
}

}  // namespace ts
