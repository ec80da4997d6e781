#pragma once
// A body moved by physics. Colliders on its object and on child objects (without a Rigidbody of
// their own) make up its shape. Units are SI: kg, m, s, N.
//
// The transform and the body agree at every step: the step writes dynamic bodies' poses to their
// transforms, and a transform set from outside (a teleport) is copied to the body before the next
// step. A kinematic body follows its transform (or MovePosition/MoveRotation) and pushes dynamic
// bodies without being pushed back.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace ts {

class PhysicsSystem;
namespace detail {
struct BodyRecord;
struct PhysicsWorld;
struct WheelAction;
}  // namespace detail

enum class ForceMode {
    Force,           // N, over the step
    Acceleration,    // m/s², over the step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate };

// Freezes world axes.
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  public:
    using TrackAs = Rigidbody;

    float mass = 1.f;
    float drag = 0.f;  // 1/s: linear velocity shrinks by 1 / (1 + drag·dt) per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = kFreezeNone;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    ~Rigidbody() override;

    // The pose of the body as the last physics step left it. An interpolated body's transform is
    // shown between its last two steps, so it trails this; a body not stepped yet reads its
    // transform.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);

    // Local offset from the object's origin (unscaled). Until set, it is the volume-weighted centre
    // of the colliders.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass() { com_set_ = false; }
    glm::vec3 worldCenterOfMass() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& local_force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& world_point,
                            ForceMode mode = ForceMode::Force);
    // Velocity of the body's material at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& world_point) const;

    // The pose the body takes at the next step; a kinematic body sweeps there (pushing what is in
    // the way), a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string Describe() const override;

  private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsWorld;
    friend struct detail::WheelAction;
    PhysicsSystem* system_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    // Kept while the body is not in the world, and applied when it joins.
    glm::vec3 velocity_{0.f};
    glm::vec3 angular_velocity_{0.f};
    glm::vec3 com_{0.f};
    bool com_set_ = false;
    // Accumulated until the next step: forces in N and torques in N·m, impulses in N·s.
    glm::vec3 force_{0.f}, torque_{0.f}, impulse_{0.f}, angular_impulse_{0.f};
    bool has_move_position_ = false, has_move_rotation_ = false;
    glm::vec3 move_position_{0.f};
    glm::quat move_rotation_{1.f, 0.f, 0.f, 0.f};
    bool sleep_request_ = false;
};

}  // namespace ts
