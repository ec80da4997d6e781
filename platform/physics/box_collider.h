/*
 * Describes a box by its centre and full extents; each shape() call copies the fields as they are
 * then.
 */
#pragma once

#include "platform/physics/collider.h"

namespace ts {

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.center = center;
        s.size = size;
        return s;
    }
};

}  // namespace ts
