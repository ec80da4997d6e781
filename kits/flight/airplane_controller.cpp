/*
 * Turns the control values into forces and a torque on the body at each physics step, and spins
 * the propeller model each frame. Both read the throttle, clamped where it is used, so an
 * out-of-range value does no harm to either.
 */
#include "kits/flight/airplane_controller.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"

namespace ts {

void AirplaneController::Start() {
    body_ = GetComponent<Rigidbody>();
}

float AirplaneController::forwardSpeed() const {
    return body_ ? glm::dot(body_->velocity(), transform().forward()) : 0.f;
}

void AirplaneController::FixedUpdate() {
    // A kinematic body is moved by its owner rather than by forces, so it gets none.
    if (!body_ || body_->isKinematic) return;
    const Transform& t = transform();
    const float speed = forwardSpeed();
    const float gravity = 9.81f;
    body_->AddForce(t.forward() * (std::clamp(throttle, 0.f, 1.f) * maxThrust));
    // Squaring would hide the sign and lift a plane sliding backwards.
    if (speed > 0.f) {
        // With the defaults, 20 m/s lifts 3200 N; a 1000 kg plane is capped at 14715 N.
        const float lift = std::min(liftPerSpeedSquared * speed * speed, maxLift * body_->mass * gravity);
        body_->AddForce(t.up() * lift);
    }
    // Control surfaces need air over them: no authority standing still.
    const float authority = std::clamp(speed / controlSpeed, 0.f, 1.f);
    const glm::vec3 turn{-std::clamp(pitch, -1.f, 1.f) * pitchRate, std::clamp(yaw, -1.f, 1.f) * yawRate,
                         -std::clamp(roll, -1.f, 1.f) * rollRate};
    // The turn is in the plane's own axes, so it is rotated into the world first. As an
    // acceleration it does not depend on the mass.
    body_->AddTorque(t.TransformDirection(turn * authority), ForceMode::Acceleration);
}

void AirplaneController::Update() {
    if (propeller)
        propeller->transform().Rotate(
            glm::vec3{0.f, 0.f, 1.f},
            std::clamp(throttle, 0.f, 1.f) * propellerSpeed * engine().time().deltaTime);
}

std::string AirplaneController::Describe() const {
    char line[96];
    std::snprintf(line, sizeof line, "throttle %.2f pitch %.2f roll %.2f yaw %.2f speed %.1f", throttle,
                  pitch, roll, yaw, forwardSpeed());
    return line;
}

}  // namespace ts
