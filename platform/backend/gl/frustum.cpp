/*
 * Builds six planes from sums and differences of matrix rows, then tests boxes against each in
 * turn.
 */
#include "platform/backend/gl/frustum.h"

#include <glm/geometric.hpp>

namespace ts {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes column first, so each row is gathered across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so x + w >= 0 becomes row3 + row0, and likewise for the
    // others.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.f) p /= length;
    }
}

bool Frustum::Intersects(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const auto& p : planes_) {
        // The box corner furthest along the plane's normal decides.
        const glm::vec3 far_corner(p.x >= 0.f ? hi.x : lo.x, p.y >= 0.f ? hi.y : lo.y,
                                   p.z >= 0.f ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far_corner) + p.w < 0.f) return false;
    }
    return true;
}

}  // namespace ts
