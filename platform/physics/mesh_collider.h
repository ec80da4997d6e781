#pragma once
// A triangle mesh. Static (or kinematic) it is an exact triangle mesh, and ray hits report the
// triangle index and the interpolated UV of the shared mesh, which the collider keeps. On a dynamic
// body the triangles cannot collide with each other's bodies, so the convex hull of the vertices is
// used instead (ray hits still report the mesh's triangle and UV).

#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace ts {

class MeshCollider : public Collider {
  public:
    std::shared_ptr<const Mesh> sharedMesh;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Mesh;
        s.mesh = sharedMesh;
        return s;
    }
};

}  // namespace ts
