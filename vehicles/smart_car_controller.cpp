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
    const float vertical = intent.throttle - intent.brake;
    const float steer = maxSteeringAngle * intent.steer;
    const float forward = rigid ? glm::dot(rigid->velocity(), transform().forward()) : 0.f;
    // The pedal against the way the car rolls is the brake; from standstill it picks the direction.
    const bool braking = brakeTorque > 0.f && vertical != 0.f && std::abs(forward) > kStandingSpeed &&
                         (vertical > 0.f) != (forward > 0.f);
    float motor = braking ? 0.f : maxMotorTorque * vertical;
    if (motor < 0.f) motor *= ReverseShare(-forward);
    const float quarter_load = rigid ? rigid->mass * 9.81f * 0.25f : 0.f;
    const float pedal_brake = braking ? std::abs(vertical) * brakeTorque : 0.f;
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

float SmartCarController::Limited(float torque, const WheelCollider& wheel, int driven) const {
    if (!rigid || torque == 0.f) return torque;
    const float forward = transform().InverseTransformDirection(rigid->velocity()).z;
    if (topSpeed > 0.f && torque > 0.f && forward * 3.6f >= topSpeed) return 0.f;
    // The engine turns with the wheel, so a wheel spinning on the spot (the car held by a wall,
    // mud or a kerb) is limited by its own speed too: it never winds up past the car's top speed,
    // so the pedal the other way soon unwinds it.
    const float spin = wheel.rpm() * (2.f * 3.14159265f / 60.f) * wheel.radius;  // m/s at the tyre
    if (topSpeed > 0.f && torque > 0.f && spin * 3.6f >= topSpeed) return 0.f;
    if (reverseTopSpeed > 0.f && torque < 0.f && -spin * 3.6f >= reverseTopSpeed) return 0.f;
    if (maxPower <= 0.f || driven <= 0) return torque;
    // Only pulling the way the car rolls or the wheel turns costs power; against both is braking.
    const float way = torque > 0.f ? 1.f : -1.f;
    const float speed = std::max(way * forward, way * spin);
    if (speed < 1.f) return torque;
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
    // Centimetres: enough to see whether the car moved.
    const glm::vec3 p = transform().position();
    char at[96];
    std::snprintf(at, sizeof at, " at=(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return Str("SmartCarController", at, " maxMotorTorque=", maxMotorTorque, " maxPower=", maxPower,
               " topSpeed=", topSpeed, " maxSteeringAngle=", maxSteeringAngle,
               " PerformanceMultiplier=", PerformanceMultiplier, " Speed=", Speed, " RPM=", RPM,
               " isReversed=", isReversed ? "true" : "false", " acceptInput=", acceptInput ? "true" : "false");
}

}  // namespace ts
