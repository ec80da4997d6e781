/*
 * Stores the latest driver input and turns it into motor torque, steering angle and brake torque
 * for each wheel. Drive reduces an intent to the triple that Move clamps and stores. Apply does
 * the conversion, both straight after Move and on each physics step. LateUpdate then copies the
 * wheel colliders' poses onto the visible wheels.
 */
#include "kits/parking/parking_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace ts {
namespace {

// Infinities also become 0; the finite check comes first because std::clamp would let a NaN
// through.
float Clamp1(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
}

void ForEachWheel(const ParkingCarController::Axle& axle, auto&& fn) {
    if (axle.left) fn(*axle.left);
    if (axle.right) fn(*axle.right);
}

}  // namespace

void ParkingCarController::Drive(const DriveIntent& intent) {
    // Full throttle and full brake together cancel to 0, so neither pedal wins.
    Move(intent.throttle - intent.brake, intent.steer, intent.handbrake);
}

void ParkingCarController::Move(float throttle, float steer, bool handbrake) {
    throttle_ = Clamp1(throttle);
    steer_ = Clamp1(steer);
    handbrake_ = handbrake;
    Apply();
}

float ParkingCarController::forwardSpeed() const {
    if (!body) return 0.f;
    const glm::vec3 v = body->velocity();
    const glm::vec3 f = transform().forward();
    // The dot product with the forward axis drops sideways sliding and keeps the sign for
    // reversing.
    return v.x * f.x + v.y * f.y + v.z * f.z;
}

float ParkingCarController::speedKmh() const {
    return std::abs(forwardSpeed()) * 3.6f;
}

void ParkingCarController::Awake() {
    if (!body)
        if (Rigidbody* own = GetComponent<Rigidbody>()) body = own;
    if (axles.empty()) Log::Warn(Str("ParkingCarController on ", gameObject().name(), ": no axles set up"));
}

void ParkingCarController::FixedUpdate() {
    // Input may be unchanged, but the braking and speed limit decisions depend on the current
    // speed, so they are made again each step.
    Apply();
}

void ParkingCarController::LateUpdate() {
    if (!moveWheelModels) return;
    for (const Axle& axle : axles)
        ForEachWheel(axle, [](WheelCollider& wheel) {
            const std::vector<Transform*>& children = wheel.transform().children();
            if (children.empty()) return;
            glm::vec3 position;
            glm::quat rotation;
            wheel.GetWorldPose(position, rotation);
            children.front()->SetPositionAndRotation(position, rotation);
        });
}

void ParkingCarController::Apply() {
    // Without acceptInput the stored triple is kept but replaced here by no throttle, straight
    // wheels and handbrake on; the last input applies again once the flag returns.
    const float throttle = acceptInput ? throttle_ : 0.f;
    const float steer = acceptInput ? steer_ : 0.f;
    const bool handbrake = acceptInput ? handbrake_ : true;
    const float speed = forwardSpeed();
    // Pushing against the way the car rolls is a footbrake, not reverse gear.
    const bool against =
        std::abs(speed) > kRollingSpeed && throttle != 0.f && (throttle > 0.f) != (speed > 0.f);
    // The default 40 km/h is reached at about 11.1 m/s, in either direction.
    const bool atLimit = std::abs(speed) * 3.6f >= maxSpeed;
    const float motor = against || atLimit ? 0.f : throttle * enginePower;
    // Rolling forwards at 3 m/s with throttle -0.5 gives no motor torque and 0.5 * 1500 = 750 of
    // brake on each wheel. With input refused, throttle is 0, so the second branch applies full
    // brake.
    const float footBrake = against ? std::abs(throttle) * brakePower : (acceptInput ? 0.f : brakePower);
    for (const Axle& axle : axles) {
        ForEachWheel(axle, [&](WheelCollider& wheel) {
            wheel.motorTorque = axle.motor ? motor : 0.f;
            wheel.steerAngle = axle.steering ? steer * maxSteerAngle : 0.f;
            const float hand = handbrake && axle.handbrake ? brakePower : 0.f;
            // The stronger brake wins rather than the sum, so 750 from the pedal and 1500 from the
            // handbrake give 1500.
            wheel.brakeTorque = std::max(footBrake, hand);
        });
    }
}

std::string ParkingCarController::Describe() const {
    return Str("throttle=", throttle_, " steer=", steer_, " handbrake=", handbrake_ ? 1 : 0,
               " enginePower=", enginePower, " maxSpeed=", maxSpeed, " brakePower=", brakePower,
               " speed=", speedKmh(), " acceptInput=", acceptInput ? 1 : 0);
}

}  // namespace ts
