/*
 * Implements an axis-aligned box stored as centre and half extents. Growing goes through min and
 * max corners and back through SetMinMax, while the overlap test and the matrix transform work on
 * centre and extents directly.
 */
#include "platform/render/bounds.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

#include "platform/render/ray.h"

namespace ts {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const glm::vec3& mn, const glm::vec3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

// A default box is the point at the origin, not an empty box, so growing one keeps the origin
// inside.
void Bounds::Encapsulate(const glm::vec3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

// The amount is added to the full size: Expand(2) moves each face out by 1.
void Bounds::Expand(float amount) {
    extents += glm::vec3(amount * 0.5f);
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    glm::vec3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

float Bounds::IntersectRay(const Ray& ray) const {
    float t_near = 0.f;
    float t_far = std::numeric_limits<float>::infinity();
    glm::vec3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this pair of faces would divide by zero, so the origin alone decides.
        if (d == 0.f) {
            if (o < mn[axis] || o > mx[axis]) return -1.f;
            continue;
        }
        float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        t_near = std::max(t_near, t0);
        t_far = std::min(t_far, t1);
        if (t_near > t_far) return -1.f;
    }
    return t_near;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Centre moves with the matrix; each extent axis spreads by the absolute matrix column.
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.f));
    glm::vec3 e(0.f);
    // Half extents of 1 turned 45 degrees become 0.707 + 0.707 = 1.414.
    for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * extents[col];
    return Bounds{c, e};
}

}  // namespace ts
