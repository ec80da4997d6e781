#pragma once
// Base of every shape that takes part in physics. A collider with a Rigidbody on its object or an
// ancestor is part of that body (one compound shape per body); without one it is static. A trigger
// collider never blocks: it reports OnTriggerEnter/Stay/Exit to the components of both objects.
//
// Fields may change at any time: the physics step picks up a changed shape, scale, material or
// trigger flag before it runs.

#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/physics/physic_material.h"
#include "platform/render/bounds.h"

namespace ts {

class Mesh;
class PhysicsSystem;
class Rigidbody;
namespace detail {
struct ColliderRecord;
struct PhysicsWorld;
}  // namespace detail

// What a collider describes, in its object's local space before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};  // box: full extents
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const Mesh> mesh;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
  public:
    using TrackAs = Collider;

    bool isTrigger = false;
    PhysicMaterial material;

    ~Collider() override;

    // The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Its own object or the object of the body it belongs to carries `tag`: a car's colliders sit
    // on child objects while its tag is on the body.
    bool BelongsToTag(std::string_view tag) const;
    // World-space box around the collider as placed now.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsWorld;
    PhysicsSystem* system_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;  // its own Bullet object, if it has one
    // attachedRigidbody() as of the structure version beside it.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t body_version_ = 0;
};

}  // namespace ts
