/*
 * Turns trigger events into enabled flags on two sibling components and one event for listeners.
 * Neither change checks the present mode, so a repeated call sends the same value again.
 */
#include "vehicles/city/boat_changer.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace ts {

// Nothing is switched here: both components keep the enabled state they were built with until the
// first change.
void BoatChanger::Start() {
    Boat = GetComponent<boat>();
    waterfloat = GetComponent<WaterFloat>();
}

void BoatChanger::ChangeButton() {
    if (Boat) Boat->SetEnabled(true);
    if (waterfloat) waterfloat->SetEnabled(true);
    boat_mode_ = true;
    canControlChanged.Invoke(false);
}

void BoatChanger::ChangeCar() {
    if (Boat) Boat->SetEnabled(false);
    if (waterfloat) waterfloat->SetEnabled(false);
    boat_mode_ = false;
    canControlChanged.Invoke(true);
}

void BoatChanger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    Log::Info("Water");
    ChangeButton();
}

void BoatChanger::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Water")) return;
    Log::Info("Water");
    ChangeCar();
}

std::string BoatChanger::Describe() const {
    return boat_mode_ ? "amphibious: boat" : "amphibious: car";
}

}  // namespace ts
