/*
 * Switches the controller's engine and the player's control of it together, and swaps the start
 * and stop buttons to match. Start() takes the controller from this object, replacing any earlier
 * value, and leaves the buttons as the scene has them.
 */
#include "vehicles/drive_kit/engine_setup.h"

#include "platform/core/log.h"

namespace ts {

void EngineSetup::Start() {
    playerCar = GetComponent<DriveController>();
    if (!playerCar) {
        Log::Warn(Str("EngineSetup on ", gameObject().name(), ": no DriveController on the object"));
        return;
    }
    playerCar->SetEngine(false);
    playerCar->canControl = false;
}

void EngineSetup::EngineOn() {
    if (playerCar) playerCar->StartEngine();
    if (EngineStart) EngineStart->SetActive(false);
    if (EngineOff) EngineOff->SetActive(true);
    if (playerCar) playerCar->canControl = true;
}

void EngineSetup::EngineKill() {
    // The buttons are swapped before the controller check, so they respond even when no controller
    // was found.
    if (EngineStart) EngineStart->SetActive(true);
    if (EngineOff) EngineOff->SetActive(false);
    if (!playerCar) return;
    playerCar->SetEngine(false);
    playerCar->canControl = false;
}

std::string EngineSetup::Describe() const {
    return Str("EngineSetup engine=", playerCar && playerCar->engineRunning() ? "on" : "off",
               " canControl=", playerCar && playerCar->canControl ? "true" : "false");
}

}  // namespace ts
