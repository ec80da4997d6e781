/*
 * Works out how much of a light reaches a point from its type, range and cone, reading the
 * object's transform at each call.
 */
#include "platform/render/light.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/transform.h"

namespace ts {

glm::vec3 Light::direction() const {
    return transform().forward();
}

float Light::AttenuationAt(const glm::vec3& point) const {
    if (type == LightType::Directional) return 1.f;
    if (range <= 0.f) return 0.f;
    const glm::vec3 to_point = point - transform().position();
    const float dist = glm::length(to_point);
    if (dist >= range) return 0.f;
    // Smooth inverse-square-like falloff reaching exactly zero at the range.
    const float x = dist / range;
    // At half the range x is 0.5, which gives 0.5625 / 7.25, about 0.08.
    float att = (1.f - x * x) * (1.f - x * x) / (1.f + 25.f * x * x);
    if (type == LightType::Spot) {
        // At the light itself there is no direction to test, and to_point / dist would be 0 / 0.
        if (dist <= 0.f) return att;
        const float cos_angle = glm::dot(to_point / dist, direction());
        const float cos_outer = std::cos(glm::radians(spotAngle * 0.5f));
        const float cos_inner = std::cos(glm::radians(spotAngle * 0.5f * 0.8f));
        if (cos_angle <= cos_outer) return 0.f;
        // Fades between the two half angles: a 30 degree spot is undimmed within 12 degrees of its
        // axis and dark from 15.
        att *= std::clamp((cos_angle - cos_outer) / std::max(cos_inner - cos_outer, 1e-4f), 0.f, 1.f);
    }
    return att;
}

std::string Light::Describe() const {
    // Indexed by LightType, so the order must match the enum.
    const char* kinds[] = {"directional", "point", "spot"};
    return Str(kinds[static_cast<int>(type)], " intensity ", intensity);
}

}  // namespace ts
