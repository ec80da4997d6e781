#pragma once
// Scaled by the largest axis of its object's scale.

#include "platform/physics/collider.h"

namespace ts {

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
};

}  // namespace ts
