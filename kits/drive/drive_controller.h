#pragma once
// The drive kit's car: an engine, a gearbox, brakes and a handbrake on our wheel colliders.
//
// Input comes from the car's driver (DriveIntent): throttle and brake pedals (an automatic gearbox
// selects reverse once the car stands with the brake held), the wheel, the handbrake, and with a
// manual gearbox the gear presses, through neutral (0) to reverse (-1); on-screen buttons call
// ShiftUp/ShiftDown.
//
// The engine turns at the driven wheels' speed times the gear's ratio, never below idle, and the
// rev limiter cuts its torque at maxRpm. A car whose engine is off gets no drive; a car that does
// not accept input (canControl off) holds all its brakes and stays where it is. The tyres grip by
// slip, so a braked wheel alone creeps down a slope; a car held by its brakes at a crawl gets the
// tyres' static grip on top, up to what the ground can take. Above the rpm where the engine's power
// runs out (maxPower), power and not the torque curve decides the drive; at topSpeed the engine
// stops pulling.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "kits/driver/drive_intent.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

class DriveController : public Component {
  public:
    struct Axle {
        Ref<WheelCollider> left, right;
        bool motor = false;
        bool steering = false;
        bool handbrake = false;
    };

    std::vector<Axle> axles;
    Ref<Rigidbody> body;  // taken from this object at start when unset
    Ref<Driver> driver;   // taken from this object at start when unset; none: no input

    float idleRpm = 900.f;
    float maxRpm = 6800.f;
    float maxEngineTorque = 230.f;  // N·m at the curve's peak
    float maxPower = 0.f;           // W at the crank; 0: the torque curve alone
    float topSpeed = 0.f;           // km/h; 0: no limit
    // (rpm, share of maxEngineTorque), rising rpm; read with straight lines between the points.
    std::vector<glm::vec2> torqueCurve{{0.f, 0.55f},  {1000.f, 0.6f}, {2500.f, 0.85f},
                                       {4500.f, 1.f}, {6000.f, 0.9f}, {7000.f, 0.7f}};
    float starterTime = 0.7f;  // seconds SetEngine(true) cranks before the engine runs

    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f, 0.76f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.7f;
    float efficiency = 0.9f;
    float upshiftRpm = 6000.f;    // the automatic gearbox shifts up above this
    float downshiftRpm = 2600.f;  // and down below this
    float shiftTime = 0.35f;      // seconds without drive while a gear changes

    float brakeTorque = 2600.f;      // N·m per wheel at full brake
    float handbrakeTorque = 5000.f;  // N·m per handbrake wheel
    float maxSteerAngle = 32.f;
    float airDrag = 0.42f;  // N per (m/s)²
    // Traction control: a driven wheel gets no more torque than its tyre turns into drive
    // (WheelCollider::GripTorque, times tractionMargin), so a strong engine pulls at full grip
    // instead of spinning its wheels at half grip.
    bool tractionControl = false;
    float tractionMargin = 0.95f;

    bool canControl = true;
    // At start, put the kit's chase camera (DriveCamera) behind this car unless one is there.
    bool spawnCamera = false;

    Ref<AudioSource> engineSound;  // taken from this object at start when unset
    std::shared_ptr<AudioClip> engineClip;
    float minPitch = 0.6f, maxPitch = 2.f;

    void StartEngine();
    // Off stops the engine at once; on cranks it for starterTime first.
    void SetEngine(bool on);
    bool engineRunning() const { return running_; }
    bool engineStarting() const { return cranking_ > 0.f; }

    // Manual gearbox only; false when already in the top gear or in reverse.
    bool ShiftUp();
    bool ShiftDown();
    // An on-screen handbrake button, held on top of Space.
    void SetHandbrakeButton(bool held) { handbrake_button_ = held; }

    float speedKmh() const { return speed_kmh_; }
    int gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
    float rpm() const { return rpm_; }
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    float EngineTorqueAt(float rpm) const;  // N·m at full throttle, the power limit included
    float CurveTorqueAt(float rpm) const;   // N·m of the torque curve alone

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    std::string Describe() const override;

  private:
    DriveIntent Intent() const;
    float ForwardSpeed() const;
    float DrivenWheelRpm() const;
    float Ratio() const;
    void Shift(int gear);
    void AutomaticGearbox(float vertical, float forward_speed);
    void ApplyWheels(float motor, float brake, float handbrake, float steer);
    void UpdateSound();
    void HoldStill(float dt);

    bool running_ = true;
    float cranking_ = 0.f;
    int gear_ = 1;
    float shifting_ = 0.f;
    float rpm_ = 0.f;
    float speed_kmh_ = 0.f;
    bool handbrake_button_ = false;
    glm::vec3 hold_force_{0.f};
};

}  // namespace ts
