#pragma once
// The car-parking kit's vehicle controller: drives a car on our wheel colliders from one
// throttle / steering / handbrake triple. The car's input code (keyboard, on-screen controls)
// calls Move once a frame; each physics step turns the last triple into wheel torques and angles.
//
// Throttle is -1..1: positive drives forwards, negative backwards. Pushing against the way the
// car rolls (above kRollingSpeed) brakes first, so a reversing car stops before it drives off.
// The handbrake locks the rear wheels. The motor gives no torque once the car is at maxSpeed.

#include <string>
#include <vector>

#include "kits/driver/drive_intent.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

class ParkingCarController : public Component {
  public:
    struct Axle {
        Ref<WheelCollider> left, right;
        bool motor = false;      // the motor drives these wheels
        bool steering = false;   // these wheels steer
        bool handbrake = false;  // the handbrake locks these wheels
    };

    std::vector<Axle> axles;
    float enginePower = 450.f;   // N·m per driven wheel at full throttle
    float maxSpeed = 40.f;       // km/h, forwards and backwards; the motor gives nothing above it
    float brakePower = 1500.f;   // N·m per wheel at full brake and on the handbrake wheels
    float maxSteerAngle = 35.f;  // degrees at full lock
    Ref<Rigidbody> body;         // taken from this object at start when unset
    // False ignores Move and holds the car with the brakes (level finished, menus open).
    bool acceptInput = true;
    // Each wheel collider's first child is its visible wheel and follows the collider's pose.
    bool moveWheelModels = true;

    // Below this speed (m/s) the car counts as standing, so the throttle drives rather than brakes.
    static constexpr float kRollingSpeed = 0.5f;

    // Clamped to -1..1; a value that is not a number reads 0.
    void Move(float throttle, float steer, bool handbrake);
    // The same from a driver's intent: throttle forwards, the brake pedal backwards.
    void Drive(const DriveIntent& intent);

    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    bool handbrake() const { return handbrake_; }
    // Along the car's forward axis, m/s, negative while reversing.
    float forwardSpeed() const;
    // km/h, not negative.
    float speedKmh() const;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    void Apply();

    float throttle_ = 0.f;
    float steer_ = 0.f;
    bool handbrake_ = false;
};

}  // namespace ts
