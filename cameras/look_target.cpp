#include "cameras/look_target.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/engine.h"

namespace ts {

glm::quat LookTarget::LookRotation(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(direction);
    // Straight up or down: any roll will do, keep the world's forward as up.
    const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));  // left-handed: right = up × forward
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

void LookTarget::FixedUpdate() {
    if (!Target) return;
    Transform& self = transform();
    const glm::quat look = LookRotation(Target->transform().position() - self.position());
    const float t = std::clamp(SmoothTime * engine().time().fixedDeltaTime, 0.f, 1.f);
    self.SetRotation(glm::slerp(self.rotation(), look, t));
}

}  // namespace ts
