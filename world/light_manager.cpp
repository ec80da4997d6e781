/*
 * Both switches act on the whole light object and do nothing when none is set; Describe then
 * reports "none".
 */
#include "world/light_manager.h"

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

void LightManager::LightOn() {
    if (Light) Light->SetActive(true);
}

void LightManager::LightOff() {
    if (Light) Light->SetActive(false);
}

std::string LightManager::Describe() const {
    return Str("light=", Light ? (Light->activeSelf() ? "on" : "off") : "none");
}

}  // namespace ts
