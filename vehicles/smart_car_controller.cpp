#include "vehicles/smart_car_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

namespace {
constexpr float kStandingSpeed = 0.5f;  // m/s: slower than this the pedals pick the direction
}  // namespace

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
    const float vertical = Axis("Vertical");
    const float steer = maxSteeringAngle * Axis("Horizontal");
    const float forward = rigid ? glm::dot(rigid->velocity(), transform().forward()) : 0.f;
    // The pedal against the way the car rolls is the brake; from standstill it picks the direction.
    const bool braking = brakeTorque > 0.f && vertical != 0.f && std::abs(forward) > kStandingSpeed &&
                         (vertical > 0.f) != (forward > 0.f);
    float motor = braking ? 0.f : maxMotorTorque * vertical;
    if (motor < 0.f) motor *= ReverseShare(-forward);
    const float quarter_load = rigid ? rigid->mass * 9.81f * 0.25f : 0.f;
    const float pedal_brake = braking ? std::abs(vertical) * brakeTorque : 0.f;
    for (AxleInfo& axle : axleInfos) {
        for (const Ref<WheelCollider>& wheel : {axle.leftWheel, axle.rightWheel}) {
            if (!wheel) continue;
            if (axle.steering) wheel->steerAngle = steer;
            if (axle.motor) wheel->motorTorque = motor * TractionShare(*wheel, motor);
            // Rolling resistance and engine braking slow the wheel as a brake does: they never
            // turn it backwards, so a car at rest stays at rest.
            WheelHit hit;
            float resist = wheel->GetGroundHit(hit) ? rollingResistance * hit.force * wheel->radius : 0.f;
            if (axle.motor && vertical == 0.f) resist += engineBraking;
            if (brakeTorque > 0.f || resist > 0.f)
                wheel->brakeTorque = AntiLockBrakeTorque(*wheel, pedal_brake, quarter_load) + resist;
            ApplyLocalPositionToVisuals(*wheel);
        }
    }
    if (airDrag > 0.f && rigid) {
        const glm::vec3 v = rigid->velocity();
        rigid->AddForce(-v * glm::length(v) * airDrag);
    }
}

float SmartCarController::ReverseShare(float backwards) const {
    if (reverseTopSpeed <= 0.f) return 1.f;
    // Full torque up to a little below the limit, none at it.
    constexpr float kFade = 1.5f;  // m/s
    return std::clamp((reverseTopSpeed / 3.6f - backwards) / kFade, 0.f, 1.f);
}

float SmartCarController::TractionShare(WheelCollider& wheel, float torque) const {
    WheelHit hit;
    if (!tractionControl || torque == 0.f || !wheel.GetGroundHit(hit)) return 1.f;
    const float hold = wheel.PeakTorque() * tractionMargin;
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
    // Centimetres: enough to see whether the car moved.
    const glm::vec3 p = transform().position();
    char at[96];
    std::snprintf(at, sizeof at, " at=(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return Str("SmartCarController", at, " maxMotorTorque=", maxMotorTorque, " maxSteeringAngle=", maxSteeringAngle,
               " PerformanceMultiplier=", PerformanceMultiplier, " Speed=", Speed, " RPM=", RPM,
               " isReversed=", isReversed ? "true" : "false", " acceptInput=", acceptInput ? "true" : "false");
}

}  // namespace ts
