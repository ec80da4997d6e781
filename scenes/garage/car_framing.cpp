#include "scenes/garage/car_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/bounds.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

ScreenArea FreeArea(PixelRect screen, const std::vector<PixelRect>& covers) {
    float left = screen.x, right = screen.xMax(), top = screen.y, bottom = screen.yMax();
    const glm::vec2 middle = screen.center();
    for (const PixelRect& c : covers) {
        // Only the part on the screen counts: the top bar is wider than any window.
        const float x0 = std::max(c.x, screen.x), x1 = std::min(c.xMax(), screen.xMax());
        const float y0 = std::max(c.y, screen.y), y1 = std::min(c.yMax(), screen.yMax());
        if (x1 <= x0 || y1 <= y0) continue;
        if (x1 - x0 >= screen.width * 0.5f) {
            if ((y0 + y1) * 0.5f < middle.y)
                top = std::max(top, y1);
            else
                bottom = std::min(bottom, y0);
        } else if ((x0 + x1) * 0.5f < middle.x) {
            left = std::max(left, x1);
        } else {
            right = std::min(right, x0);
        }
    }
    auto ndc_x = [&](float x) { return (x - screen.x) / screen.width * 2.f - 1.f; };
    auto ndc_y = [&](float y) { return 1.f - (y - screen.y) / screen.height * 2.f; };
    return {ndc_x(left), ndc_x(right), ndc_y(bottom), ndc_y(top)};
}

// In the camera's axes (x right, y up, z forward) with the camera at c, a point p shows at
// x = (p.x - c.x) / ((p.z - c.z) tan), so each edge of the area is a constraint linear in c. Along
// each axis the nearest camera that keeps every point between the two edges has a closed form; the
// tighter axis sets the depth, and across each axis the camera takes the middle of what is allowed.
std::optional<CameraFraming> FramePoints(const std::vector<glm::vec3>& points, glm::vec3 pivot,
                                         glm::quat rotation, float fov_degrees, float aspect, ScreenArea area,
                                         float margin, float min_distance) {
    if (points.empty() || !(fov_degrees > 0.f) || !(aspect > 0.f)) return std::nullopt;
    const float w = area.right - area.left, h = area.top - area.bottom;
    const float lo_x = area.left + w * margin, hi_x = area.right - w * margin;
    const float lo_y = area.bottom + h * margin, hi_y = area.top - h * margin;
    if (!(hi_x > lo_x) || !(hi_y > lo_y)) return std::nullopt;
    const float tan_y = std::tan(glm::radians(fov_degrees) * 0.5f);
    const float tan_x = tan_y * aspect;
    const glm::quat inverse = glm::inverse(rotation);

    struct Axis {
        float lo, hi, tan;
        float most_low = -std::numeric_limits<float>::infinity();  // max(p - hi tan z)
        float least_high = std::numeric_limits<float>::infinity();  // min(p - lo tan z)
        void Take(float p, float z) {
            most_low = std::max(most_low, p - hi * tan * z);
            least_high = std::min(least_high, p - lo * tan * z);
        }
        // The deepest camera z that fits: (least_high - most_low) / ((hi - lo) tan) above which no c fits.
        float Depth() const { return (least_high - most_low) / ((hi - lo) * tan); }
        // The middle of the allowed camera positions at depth z.
        float Across(float z) const { return (most_low + hi * tan * z + least_high + lo * tan * z) * 0.5f; }
    };
    Axis x{lo_x, hi_x, tan_x}, y{lo_y, hi_y, tan_y};
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& world : points) {
        const glm::vec3 p = inverse * (world - pivot);
        x.Take(p.x, p.z);
        y.Take(p.y, p.z);
        nearest = std::min(nearest, p.z);
    }
    // Further back the allowed positions only widen, so the middle still fits.
    const float z = std::min({x.Depth(), y.Depth(), -min_distance});
    if (!std::isfinite(z)) return std::nullopt;
    const glm::vec3 camera{x.Across(z), y.Across(z), z};
    // The target lies in the plane through the pivot that faces the camera.
    CameraFraming out;
    out.distance = -z;
    out.target = pivot + rotation * glm::vec3(camera.x, camera.y, 0.f);
    // Every point must lie in front of the camera.
    if (!(nearest - z > 0.1f) || !(out.distance > 0.f)) return std::nullopt;
    return out;
}

std::optional<std::vector<glm::vec3>> ShownCorners(const GameObject& object, const GameObject& frame) {
    const glm::mat4 to_frame = glm::inverse(frame.transform().localToWorldMatrix());
    std::optional<Bounds> box;
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!renderer->gameObject().activeInHierarchy()) continue;
        const Bounds local = renderer->LocalBounds();
        if (local.extents == glm::vec3(0.f)) continue;
        const Bounds b = local.Transformed(to_frame * renderer->transform().localToWorldMatrix());
        if (box)
            box->Encapsulate(b);
        else
            box = b;
    }
    if (!box) return std::nullopt;
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(box->center + box->extents * glm::vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f,
                                                                 i & 4 ? 1.f : -1.f));
    return corners;
}

}  // namespace ts
