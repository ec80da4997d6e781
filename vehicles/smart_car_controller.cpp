#include "vehicles/smart_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

void SmartCarController::Start() {
    if (!rigid)
        if (Rigidbody* own = GetComponent<Rigidbody>()) rigid = own;
    if (!source)
        if (AudioSource* own = GetComponent<AudioSource>()) source = own;
    if (source) {
        source->loop = true;
        source->playOnAwake = true;
        source->clip = EngineSound;
        source->Play();
    }
}

float SmartCarController::Axis(const char* name) const {
    return acceptInput ? engine().input().GetAxis(name) : 0.f;
}

void SmartCarController::Update() {
    if (rigid) {
        const glm::vec3 velocity = rigid->velocity();
        // nearbyint rounds halves to even, as the dashboard always has.
        Speed = std::nearbyint(glm::length(velocity) * 3.6f);
        isReversed = transform().InverseTransformDirection(velocity).z < -1.f;
    }
    const float vertical = Axis("Vertical");
    if (vertical < 0.f)
        BrakeLight(true);
    else if (vertical > 0.f)
        BrakeLight(false);
    RPM = Speed * 0.01f;
    if (source) source->pitch = std::clamp(RPM * PerformanceMultiplier, 0.5f, 2.f);
}

void SmartCarController::FixedUpdate() {
    const float motor = maxMotorTorque * Axis("Vertical");
    const float steer = maxSteeringAngle * Axis("Horizontal");
    for (AxleInfo& axle : axleInfos) {
        for (const Ref<WheelCollider>& wheel : {axle.leftWheel, axle.rightWheel}) {
            if (!wheel) continue;
            if (axle.steering) wheel->steerAngle = steer;
            if (axle.motor) wheel->motorTorque = motor * TractionShare(*wheel, motor);
            ApplyLocalPositionToVisuals(*wheel);
        }
    }
    if (airDrag > 0.f && rigid) {
        const glm::vec3 v = rigid->velocity();
        rigid->AddForce(-v * glm::length(v) * airDrag);
    }
}

float SmartCarController::TractionShare(WheelCollider& wheel, float torque) const {
    WheelHit hit;
    if (!tractionControl || torque == 0.f || !wheel.GetGroundHit(hit)) return 1.f;
    // The most torque the tyre turns into drive under its present load, at the peak of its curve;
    // more only spins the wheel past the peak, where it grips less.
    const float hold = wheel.forwardFriction.Evaluate(wheel.forwardFriction.extremumSlip) * hit.force *
                       wheel.radius * tractionMargin;
    return std::min(1.f, hold / std::abs(torque));
}

void SmartCarController::BrakeLight(bool on) {
    for (const Ref<Light>& light : BrakeLights)
        if (light) light->intensity = on ? kBrakeLightOn : 0.f;
}

void SmartCarController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    Transform* visual = collider.transform().GetChild(0);
    if (!visual) return;
    glm::vec3 position;
    glm::quat rotation;
    collider.GetWorldPose(position, rotation);
    visual->SetPositionAndRotation(position, rotation);
}

std::string SmartCarController::Describe() const {
    return Str("SmartCarController maxMotorTorque=", maxMotorTorque, " maxSteeringAngle=", maxSteeringAngle,
               " PerformanceMultiplier=", PerformanceMultiplier, " Speed=", Speed, " RPM=", RPM,
               " isReversed=", isReversed ? "true" : "false", " acceptInput=", acceptInput ? "true" : "false");
}

}  // namespace ts
