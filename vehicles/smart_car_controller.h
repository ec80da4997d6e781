#pragma once
// The drivable car's simple model: its driver's pedals drive the motor wheels (the brake pedal is
// reverse torque, there is no brake torque), the driver's wheel steers the steering wheels, and each
// physics step the wheel models follow their colliders. Every frame it works out the shown speed
// (km/h), whether the car rolls backwards, the brake lights and the engine sound's pitch.

#include <memory>
#include <vector>

#include "kits/driver/drive_intent.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"

namespace ts {

class SmartCarController : public Component {
  public:
    struct AxleInfo {
        Ref<WheelCollider> leftWheel, rightWheel;
        bool motor = false;     // the motor drives these wheels
        bool steering = false;  // these wheels steer
    };

    std::vector<AxleInfo> axleInfos;
    Ref<Driver> driver;          // taken from this object at start when unset; none: no input
    float maxMotorTorque = 0;    // N·m per driven wheel at full throttle
    // W at the driven wheels; 0: no limit. Above the speed where the engine's power runs out, power
    // and not torque decides the drive, as on a real car.
    float maxPower = 0;
    float topSpeed = 0;          // km/h; the motor stops pulling forwards here. 0: no limit
    float maxSteeringAngle = 0;  // degrees at full lock
    Ref<Rigidbody> rigid;        // taken from this object at start when unset
    std::vector<Ref<Light>> BrakeLights;
    Ref<AudioSource> source;  // taken from this object at start when unset
    std::shared_ptr<AudioClip> EngineSound;
    float PerformanceMultiplier = 1;  // scales the engine pitch
    float Speed = 0;                  // km/h, whole numbers
    float RPM = 0;
    bool isReversed = false;  // rolling backwards faster than 1 m/s
    // False reads the driver's intent as nothing (finish panel, pause).
    bool acceptInput = true;
    // Off by default, so the model drives as described above; the driving scenes turn both on.
    // Traction control: a driven wheel gets no more torque than its tyre turns into drive under
    // its present load (times `tractionMargin`), so torque beyond what the tyres hold still
    // drives the car at full grip instead of spinning the wheels at half grip. Air drag: a force of airDrag·v² against the
    // velocity (N per (m/s)²), which gives every car a top speed its torque decides.
    bool tractionControl = false;
    float tractionMargin = 0.95f;
    float airDrag = 0.f;

    static constexpr float kBrakeLightOn = 5.f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    std::string Describe() const override;

    void BrakeLight(bool on);
    // The collider object's first child (the visible wheel) takes the collider's world pose.
    void ApplyLocalPositionToVisuals(WheelCollider& collider);

  private:
    DriveIntent Intent() const;
    // The motor torque a driven wheel may have at this speed.
    float Limited(float torque, const WheelCollider& wheel, int driven) const;
    // The share of the asked torque a driven wheel gets this step (1 without traction control).
    float TractionShare(WheelCollider& wheel, float torque) const;
};

}  // namespace ts
