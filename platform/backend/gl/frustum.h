#pragma once
// The six planes of a view volume, taken from a view-projection matrix into GL clip space, for
// culling boxes before they cost a draw call.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ts {

class Frustum {
  public:
    explicit Frustum(const glm::mat4& view_projection);
    // False only when the box lies wholly outside one plane (conservative: may keep a few outside).
    bool Intersects(const glm::vec3& box_min, const glm::vec3& box_max) const;

  private:
    std::array<glm::vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace ts
