// Bullet shapes for our collider descriptions.

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"
#include "platform/render/mesh.h"

namespace ts::detail {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

// Half extents and radii are made positive and kept at 1e-4 or more, so a zero scale still gives a
// box, sphere or capsule with some size. Only meshes depend on `dynamic`.
ShapeInstance MakeShape(const ColliderShape& desc, const glm::vec3& scale, bool dynamic) {
    ShapeInstance out;
    glm::vec3 s = glm::abs(scale);
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(desc.size) * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet's margin sits inside boxes; keep it small so thin boxes stay boxes.
            box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            out.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            out.shape = std::make_unique<btSphereShape>(
                std::max(1e-4f, std::abs(desc.radius) * MaxAbs(s.x, MaxAbs(s.y, s.z))));
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(desc.direction, 0, 2);
            float along = s[axis];
            float across = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(1e-4f, std::abs(desc.radius) * across);
            // Bullet's capsule height leaves out the caps, so they are subtracted: height 2 and
            // radius 0.5 at scale 1 leave a cylinder of 1. A capsule shorter than its caps ends at
            // 0, a sphere.
            float cylinder = std::max(0.f, std::abs(desc.height) * along - 2.f * r);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!desc.mesh || desc.mesh->vertexCount() == 0) return out;
            const auto& vertices = desc.mesh->vertices();
            // Bullet's BVH triangle mesh is for objects that do not move dynamically, so a dynamic
            // body gets the convex hull of the vertices, which fills in any hollows.
            if (dynamic) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The signed scale is used here, so a mirrored object keeps its mirrored hull.
                // Passing false puts off the bounds update, which recalcLocalAabb then does once
                // for all points.
                for (const glm::vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                out.shape = std::move(hull);
                break;
            }
            std::vector<uint32_t> all = desc.mesh->AllTriangles();
            if (all.size() < 3) return out;
            auto data = std::make_unique<TriangleData>();
            data->vertices.reserve(vertices.size() * 3);
            for (const glm::vec3& v : vertices) {
                data->vertices.push_back(v.x);
                data->vertices.push_back(v.y);
                data->vertices.push_back(v.z);
            }
            // Drops a trailing partial triangle: 8 indices keep 6.
            data->indices.assign(all.begin(), all.begin() + (all.size() / 3) * 3);
            // The array points into the two vectors rather than copying them, so they must not be
            // resized from here on, and the TriangleData must live as long as the shape. Moving
            // its unique_ptr into the result leaves those addresses unchanged.
            data->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size()), data->vertices.data(), 3 * sizeof(btScalar));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
            mesh->setLocalScaling(ToBt(scale));
            out.shape = std::move(mesh);
            out.triangles = std::move(data);
            break;
        }
    }
    return out;
}

}  // namespace ts::detail
