#pragma once
// Ties this object's Rigidbody to `connectedBody` (or to the world when it is empty). Anchors are
// in each body's local space; by default the connected anchor is placed where this body's anchor
// is when the joint is made. A joint whose force exceeds `breakForce` breaks for good.

#include <limits>

#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
  public:
    using TrackAs = Joint;
    enum class Kind { Fixed, Ball, Hinge };

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.f};
    glm::vec3 axis{1.f, 0.f, 0.f};  // hinge axis, local
    bool autoConfigureConnectedAnchor = true;
    glm::vec3 connectedAnchor{0.f};
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();  // N

    ~Joint() override;
    virtual Kind kind() const = 0;
    bool broken() const { return broken_; }
    // The force the joint applied at the last step, N.
    float currentForce() const { return current_force_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    bool broken_ = false;
    float current_force_ = 0.f;
};

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
  public:
    Kind kind() const override { return Kind::Fixed; }
};

// Keeps the anchors together and lets the bodies turn freely: a trailer hitch.
class BallJoint : public Joint {
  public:
    Kind kind() const override { return Kind::Ball; }
};

// Keeps the anchors together and lets the bodies turn about `axis` only.
class HingeJoint : public Joint {
  public:
    Kind kind() const override { return Kind::Hinge; }
};

}  // namespace ts
