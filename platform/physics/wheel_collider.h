#pragma once
// A wheel with suspension and tyre, on a child object of a car's Rigidbody. It casts a ray down the
// suspension each physics step and pushes the car body with spring, damper and tyre forces.
//
// Geometry: the object's position is the wheel centre at full compression; the wheel hangs up to
// `suspensionDistance` below it along the object's down axis, and its forward axis is the rolling
// direction before steering. Units: m, kg, N, N·m, degrees for the steer angle.
//
// Slip: forwardSlip = (wheel surface speed − ground speed) / max(|ground speed|, 1 m/s) along the
// wheel's forward axis, so it is positive under drive (the tyre spins faster than the road) and
// negative under braking (a locked wheel reads −1). sidewaysSlip is the slip angle in radians,
// positive when the contact slides to the wheel's right.

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace ts {

class Collider;
class PhysicsSystem;
class Rigidbody;
namespace detail {
struct WheelAction;
}

// The tyre's grip as a multiple of its load, against slip. Rises from zero to the extremum, falls
// to the asymptote, then stays flat; `stiffness` scales the whole curve (wet roads, grass).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.f;

    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000.f;  // N/m
    float damper = 4500.f;   // N·s/m
    // Where along the travel the spring is free: 0 at full extension, 1 at full compression.
    float targetPosition = 0.f;
};

struct WheelHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    glm::vec3 forwardDir{0.f};
    glm::vec3 sidewaysDir{0.f};
    float force = 0.f;  // suspension force along the suspension, N
    float forwardSlip = 0.f;
    float sidewaysSlip = 0.f;
    // The slip ratio once this step's tyre force has acted (forwardSlip is where the torque alone
    // would take the wheel): what the tyre really does, for anti-lock brakes and skid marks.
    float rollingSlip = 0.f;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
  public:
    using TrackAs = WheelCollider;

    float radius = 0.35f;
    float mass = 20.f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    // Tyre forces act this far above the contact point along the suspension (less body roll).
    float forceAppPointDistance = 0.f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.f, 0.5f, 0.75f, 1.f};
    float motorTorque = 0.f;  // N·m, positive drives forward
    float brakeTorque = 0.f;  // N·m, not negative
    float steerAngle = 0.f;   // degrees about the wheel's up axis, positive turns right

    ~WheelCollider() override;

    float rpm() const;
    // Radians the wheel has rolled, wrapped to one turn either way (what its pose shows).
    float spinAngle() const { return spin_angle_; }
    bool isGrounded() const;
    // False when the wheel touches nothing.
    bool GetGroundHit(WheelHit& hit) const;
    // The most motor torque (N·m) the tyre turns into drive under its present load, at the peak
    // of its forward curve; more only spins the wheel past the peak, where it grips less. 0 in
    // the air.
    float GripTorque() const;
    // The wheel's centre and orientation (travel, steer and spin) for its mesh.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string Describe() const override;

  private:
    friend class PhysicsSystem;
    friend struct detail::WheelAction;
    PhysicsSystem* system_ = nullptr;
    mutable Rigidbody* body_ = nullptr;  // attachedRigidbody() as of body_version_
    mutable uint64_t body_version_ = 0;
    detail::WheelAction* action_ = nullptr;
    // State carried between steps.
    float angular_velocity_ = 0.f;   // rad/s about the axle
    float spin_angle_ = 0.f;         // radians, for the pose
    float suspension_length_ = 0.f;  // from the attach point to the wheel centre
    bool grounded_ = false;
    WheelHit hit_;
};

// Brakes as a car's anti-lock and brake-force distribution give them: `torque` (N·m) is what the
// pedal asks of a wheel carrying `quarterLoad` (N, a quarter of the car's weight); each wheel gets
// it in proportion to the load it carries now, never more than `margin` of what its tyre holds, and
// less as its slip nears the peak of the tyre's curve (none past it), so the tyres brake near their
// best grip instead of locking. A wheel in the air gets `torque`.
float AntiLockBrakeTorque(const WheelCollider& wheel, float torque, float quarterLoad, float margin = 1.2f);

}  // namespace ts
