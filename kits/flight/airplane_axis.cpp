/*
 * Turns held keys or a held joystick into the controller's four control values each frame. Pitch,
 * roll and yaw are rewritten from scratch and fall to 0 on release, while the throttle builds on
 * its last value and stays where it was left.
 */
#include "kits/flight/airplane_axis.h"

#include <algorithm>

#include "kits/flight/airplane_controller.h"
#include "platform/engine/engine.h"

namespace ts {

void AirplaneAxis::Start() {
    controller_ = GetComponent<AirplaneController>();
}

void AirplaneAxis::Update() {
    if (!controller_) return;
    const Input& input = engine().input();
    auto keys = [&](KeyCode negative, KeyCode positive) {
        // Opposite keys held together cancel to 0.
        return (input.GetKey(positive) ? 1.f : 0.f) - (input.GetKey(negative) ? 1.f : 0.f);
    };
    // W pushes the stick forward: nose down.
    float pitch = keys(KeyCode::W, KeyCode::S);
    float roll = keys(KeyCode::A, KeyCode::D);
    if (joystick && joystick->held()) {
        // Negated to agree with the W key: stick fully up gives -1, nose down.
        pitch = -joystick->Vertical();
        roll = joystick->Horizontal();
    }
    controller_->pitch = pitch;
    controller_->roll = roll;
    controller_->yaw = keys(KeyCode::Q, KeyCode::E);
    const float dt = engine().time().deltaTime;
    // At a rate of 0.5, a 0.1 s frame adds 0.05.
    controller_->throttle = std::clamp(
        controller_->throttle + keys(KeyCode::LeftControl, KeyCode::LeftShift) * throttleRate * dt, 0.f, 1.f);
}

}  // namespace ts
