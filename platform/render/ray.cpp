/*
 * Solves for the hit distance and the two edge weights of a triangle, leaving at the first value
 * out of range.
 */
#include "platform/render/ray.h"

#include <cmath>

namespace ts {

std::optional<RayTriangleHit> RayTriangle(const Ray& ray, const glm::vec3& a, const glm::vec3& b,
                                          const glm::vec3& c, bool cull_back) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 p = glm::cross(ray.direction, e2);
    const float det = glm::dot(e1, p);
    // det = -dot(direction, cross(e1, e2)): positive when the ray meets the front face.
    const float eps = 1e-12f;
    // A triangle without area also has a det near zero and misses here, before the division.
    if (cull_back ? det < eps : std::fabs(det) < eps) return std::nullopt;
    const float inv = 1.f / det;
    const glm::vec3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.f || u > 1.f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) * inv;
    if (v < 0.f || u + v > 1.f) return std::nullopt;
    const float t = glm::dot(e2, q) * inv;
    // Negated so that a NaN distance counts as a miss too.
    if (!(t >= 0.f)) return std::nullopt;
    return RayTriangleHit{t, u, v};
}

}  // namespace ts
