/*
 * Computes the shapes for partly filled and rotated images, purely from the arguments. LinearFill
 * crops a rect together with its texture coordinates, RadialFillFan builds a clock-like sweep, and
 * RotatedCorners turns a rect about a point. A fill amount that is not finite counts as full.
 */
#include "platform/backend/imgui/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/trigonometric.hpp>

namespace ts {

FilledQuad LinearFill(const PixelRect& rect, FillMethod method, float amount) {
    float t = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 1.f;
    FilledQuad q{rect};
    if (method == FillMethod::Horizontal) {
        q.rect.width = rect.width * t;
        q.uvMax.x = t;
    } else if (method == FillMethod::Vertical) {
        // At 0.25 a rect with y 0 and height 100 becomes y 75 and height 25, with uvMin.y 0.75, so
        // the picture is cropped, not squeezed.
        q.rect.height = rect.height * t;
        q.rect.y = rect.yMax() - q.rect.height;
        q.uvMin.y = 1.f - t;
    }
    return q;
}

std::vector<glm::vec2> RadialFillFan(const PixelRect& rect, float amount) {
    std::vector<glm::vec2> fan;
    float t = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 1.f;
    if (t <= 0.f) return fan;
    constexpr float kTau = 2.f * std::numbers::pi_v<float>;
    const glm::vec2 c = rect.center();
    const float hw = rect.width * 0.5f;
    const float hh = rect.height * 0.5f;
    // Where the ray at sweep angle `a` (0 = up, growing clockwise on a y-down screen) leaves the rect.
    auto edge = [&](float a) {
        glm::vec2 d{std::sin(a), -std::cos(a)};
        // The ray ends at whichever side it meets first. Along an axis the other distance is
        // infinite, which avoids dividing by nearly zero.
        float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : INFINITY;
        float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : INFINITY;
        return c + d * std::min(tx, ty);
    };
    const float end = kTau * t;
    const float corner = std::atan2(hw, hh);
    const float corners[] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                             kTau - corner};
    const glm::vec2 corner_points[] = {
        {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}, {rect.x, rect.y}};
    fan.push_back(c);
    fan.push_back({c.x, rect.y});
    // For a square at 0.25 the sweep ends at 90 degrees, so just the 45 degree corner is added and
    // the fan has four points.
    for (int i = 0; i < 4; ++i)
        if (corners[i] < end) fan.push_back(corner_points[i]);
    fan.push_back(t >= 1.f ? glm::vec2{c.x, rect.y} : edge(end));
    return fan;
}

std::array<glm::vec2, 4> RotatedCorners(const PixelRect& rect, glm::vec2 pivot, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    auto turn = [&](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        // With y growing down, 90 degrees takes (1, 0) to (0, -1), which is up on screen.
        return pivot + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    };
    return {turn({rect.x, rect.y}), turn({rect.xMax(), rect.y}), turn({rect.xMax(), rect.yMax()}),
            turn({rect.x, rect.yMax()})};
}

}  // namespace ts
