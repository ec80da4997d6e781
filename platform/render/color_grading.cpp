/*
 * Grades one colour on the CPU in a fixed order: exposure and tint, contrast, then saturation.
 */
#include "platform/render/color_grading.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/core/log.h"

namespace ts {

Color ColorGrading::Apply(const Color& c) const {
    glm::vec3 rgb = glm::vec3(c) * exposure * glm::vec3(tint);
    rgb = (rgb - 0.5f) * contrast + 0.5f;
    const float grey = rgb.r * 0.2126f + rgb.g * 0.7152f + rgb.b * 0.0722f;
    rgb = glm::vec3(grey) + (rgb - glm::vec3(grey)) * saturation;
    // Clamped only here, so a low contrast can still pull back values that exposure pushed above
    // 1.
    return {glm::clamp(rgb, 0.f, 1.f), c.a};
}

std::string ColorGrading::Describe() const {
    return Str("exposure ", exposure, ", saturation ", saturation);
}

}  // namespace ts
