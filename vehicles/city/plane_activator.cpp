/*
 * The trigger and the button both switch the flight components on through one helper, and parking
 * switches them off again. Only the trigger sets the flag that lets Update count down.
 */
#include "vehicles/city/plane_activator.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace ts {

void PlaneActivator::Start() {
    AirplaneController = GetComponent<ts::AirplaneController>();
    AirplaneAxis = GetComponent<ts::AirplaneAxis>();
    rb = GetComponent<Rigidbody>();
}

void PlaneActivator::SetControls(bool on) {
    if (AirplaneController) AirplaneController->SetEnabled(on);
    if (AirplaneAxis) AirplaneAxis->SetEnabled(on);
}

void PlaneActivator::PlaneActivate() {
    Log::Info("OK");
    SetControls(true);
    if (anim) anim->SetTrigger("WingOn");
}

void PlaneActivator::PlaneDeactivate() {
    if (rb) rb->angularDrag = kParkedAngularDrag;
    SetControls(false);
    if (anim) anim->SetTrigger("WingOff");
}

// Entering again does not refill the countdown, which goes on from where it was.
void PlaneActivator::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("PlaneActivator")) return;
    SetControls(true);
    if (anim) anim->SetTrigger("WingOn");
    start = true;
}

void PlaneActivator::Update() {
    if (!start) return;
    // One per Update call, not per second: 7500 lasts 125 seconds at 60 frames a second.
    time -= 1.f;
    if (time == 0.f) PlaneDeactivate();
}

std::string PlaneActivator::Describe() const {
    return Str(start ? "counting " : "parked ", time);
}

}  // namespace ts
