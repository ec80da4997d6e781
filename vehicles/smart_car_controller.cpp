#include "vehicles/smart_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

void SmartCarController::Start() {
    if (!driver)
        if (Driver* own = GetComponent<Driver>()) driver = own;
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

DriveIntent SmartCarController::Intent() const {
    return acceptInput && driver ? driver->Intent() : DriveIntent{};
}

void SmartCarController::Update() {
    if (rigid) {
        const glm::vec3 velocity = rigid->velocity();
        // nearbyint rounds halves to even, as the dashboard always has.
        Speed = std::nearbyint(glm::length(velocity) * 3.6f);
        isReversed = transform().InverseTransformDirection(velocity).z < -1.f;
    }
    const DriveIntent intent = Intent();
    if (intent.brake > 0.f)
        BrakeLight(true);
    else if (intent.throttle > 0.f)
        BrakeLight(false);
    RPM = Speed * 0.01f;
    if (source) source->pitch = std::clamp(RPM * PerformanceMultiplier, 0.5f, 2.f);
}

void SmartCarController::FixedUpdate() {
    const DriveIntent intent = Intent();
    const float motor = maxMotorTorque * (intent.throttle - intent.brake);
    const float steer = maxSteeringAngle * intent.steer;
    int driven = 0;
    for (const AxleInfo& axle : axleInfos)
        if (axle.motor) driven += (axle.leftWheel ? 1 : 0) + (axle.rightWheel ? 1 : 0);
    for (AxleInfo& axle : axleInfos) {
        for (const Ref<WheelCollider>& wheel : {axle.leftWheel, axle.rightWheel}) {
            if (!wheel) continue;
            if (axle.steering) wheel->steerAngle = steer;
            if (axle.motor) {
                const float torque = Limited(motor, *wheel, driven);
                wheel->motorTorque = torque * TractionShare(*wheel, torque);
            }
            ApplyLocalPositionToVisuals(*wheel);
        }
    }
    if (airDrag > 0.f && rigid) {
        const glm::vec3 v = rigid->velocity();
        rigid->AddForce(-v * glm::length(v) * airDrag);
    }
}

float SmartCarController::Limited(float torque, const WheelCollider& wheel, int driven) const {
    if (!rigid || torque == 0.f) return torque;
    const float forward = transform().InverseTransformDirection(rigid->velocity()).z;
    if (topSpeed > 0.f && torque > 0.f && forward * 3.6f >= topSpeed) return 0.f;
    // Only pulling the way the car rolls costs power; pushing against it is braking.
    const float speed = std::abs(forward);
    if (maxPower <= 0.f || driven <= 0 || speed < 1.f || (torque > 0.f) != (forward > 0.f)) return torque;
    const float most = maxPower * wheel.radius / (speed * static_cast<float>(driven));
    return std::clamp(torque, -most, most);
}

float SmartCarController::TractionShare(WheelCollider& wheel, float torque) const {
    if (!tractionControl || torque == 0.f || !wheel.isGrounded()) return 1.f;
    return std::min(1.f, wheel.GripTorque() * tractionMargin / std::abs(torque));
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
    return Str("SmartCarController maxMotorTorque=", maxMotorTorque, " maxPower=", maxPower, " topSpeed=", topSpeed,
               " maxSteeringAngle=", maxSteeringAngle,
               " PerformanceMultiplier=", PerformanceMultiplier, " Speed=", Speed, " RPM=", RPM,
               " isReversed=", isReversed ? "true" : "false", " acceptInput=", acceptInput ? "true" : "false");
}

}  // namespace ts
