#pragma once
// An axis-aligned box, as centre and half extents.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace ts {

struct Ray;

struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    // Points on the faces count as inside.
    bool Contains(const glm::vec3& point) const;
    bool Intersects(const Bounds& other) const;
    // Distance along the ray to the box (0 when the origin is inside), or a negative value on a miss.
    float IntersectRay(const Ray& ray) const;
    // The box around this box after `matrix` (the eight corners transformed).
    Bounds Transformed(const glm::mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace ts
