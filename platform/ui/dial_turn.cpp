#include "platform/ui/dial_turn.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace ts {

float DialTurn(glm::vec2 centre, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 a = from - centre, b = to - centre;
    if (glm::length(a) < kDialDeadZone || glm::length(b) < kDialDeadZone) return 0.f;
    // Screen y grows downwards, so this cross product is positive for a clockwise turn.
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

float SpringBack(float angle, float step) {
    return std::abs(angle) <= step ? 0.f : angle - std::copysign(step, angle);
}

}  // namespace ts
