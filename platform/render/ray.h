#pragma once
// A ray in world space and the ray–triangle test the mesh ray cast is built on.

#include <optional>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace ts {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length when made by the engine

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RayTriangleHit {
    float t = 0.f;  // distance along the ray in units of |direction|
    // Barycentrics: the hit point is (1 - u - v) * a + u * b + v * c.
    float u = 0.f;
    float v = 0.f;
};

// Möller–Trumbore. Both faces are hit unless `cull_back`. The front of a triangle is the side its
// normal cross(b - a, c - a) points to: in the engine's left-handed space that is the side from
// which a, b, c appear clockwise. Hits behind the origin and rays parallel to the plane miss.
std::optional<RayTriangleHit> RayTriangle(const Ray& ray, const glm::vec3& a, const glm::vec3& b,
                                          const glm::vec3& c, bool cull_back = false);

}  // namespace ts
