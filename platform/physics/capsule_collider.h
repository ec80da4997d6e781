#pragma once
// A cylinder with hemispherical caps along `direction`; `height` counts the caps.

#include "platform/physics/collider.h"

namespace ts {

class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  // 0 X, 1 Y, 2 Z

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace ts
