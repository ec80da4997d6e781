/*
 * Prepares lights for shading and picks the ones that light a given object. FrameLight::From
 * flattens a Light into shader-ready vectors plus the numbers needed for choosing. SelectLights
 * then scores those against an object's bounds, sorts by score and deals them out to the per-pixel
 * and per-vertex arrays. The lights are prepared before the choice, so one converted list can
 * serve many objects.
 */
#include "platform/backend/gl/light_selection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/transform.h"

namespace ts {

FrameLight FrameLight::From(const Light& light) {
    FrameLight f;
    f.type = light.type;
    f.mode = light.renderMode;
    f.cullingMask = light.cullingMask;
    f.position = light.transform().position();
    // The floor keeps later divisions by range finite when a light has range 0.
    f.range = std::max(light.range, 1e-3f);
    const glm::vec3 rgb = glm::vec3(light.color) * light.intensity;
    // These are the Rec. 709 luminance weights: a colour of (1, 0.5, 0) at intensity 2 gives 2 ×
    // 0.2126 + 1 × 0.7152 = 1.14.
    f.brightness = glm::dot(rgb, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    const glm::vec3 forward = light.direction();
    f.slot.color = glm::vec4(rgb, f.range);
    if (light.type == LightType::Directional) {
        // The shaders want the direction towards the light, hence the minus sign; w = 0 marks it
        // as a direction.
        f.slot.position = glm::vec4(-forward, 0.f);
    } else {
        f.slot.position = glm::vec4(f.position, 1.f);
        // Other types keep the slot's default w of -2, which no cosine reaches, so the shaders
        // apply no cone. A spotAngle of 60 stores cos 30°, about 0.866.
        if (light.type == LightType::Spot)
            f.slot.spot =
                glm::vec4(forward, std::cos(glm::radians(std::clamp(light.spotAngle, 1.f, 179.f) * 0.5f)));
    }
    return f;
}

namespace {

// How strongly the light falls on the box: its brightness at the box's nearest point, the same
// falloff the shaders use (without the cone, which would need the whole box).
float Influence(const FrameLight& light, const Bounds& bounds) {
    if (light.type == LightType::Directional) return light.brightness;
    const glm::vec3 nearest = glm::clamp(light.position, bounds.min(), bounds.max());
    const float x = glm::length(nearest - light.position) / light.range;
    if (x >= 1.f) return 0.f;
    const float fade = std::clamp(1.f - x * x * x * x, 0.f, 1.f);
    // The small addend keeps a very faint light in range above 0, so the caller does not take it
    // for one out of reach.
    return light.brightness * fade * fade / (1.f + 25.f * x * x) + 1e-6f;
}

}  // namespace

// Resets `out` and `scratch` itself, so both can be passed again for the next object. The sort
// puts the strongest first, which means that when the arrays fill up the weakest lose their place.
void SelectLights(std::span<const FrameLight> lights, const Bounds& bounds, int layer, int pixel_budget,
                  ObjectLights& out, std::vector<std::pair<float, int>>& scratch) {
    out.pixelCount = 0;
    out.vertexCount = 0;
    scratch.clear();
    // A layer outside 0 to 31 gives no bit, so such an object gets no lights; the check also
    // avoids an invalid shift.
    const uint32_t layer_bit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    int forced_pixel = 0;
    for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
        const FrameLight& light = lights[i];
        if (!(light.cullingMask & layer_bit)) continue;
        const float influence = Influence(light, bounds);
        if (influence <= 0.f) continue;
        if (light.mode == LightRenderMode::ForcePixel) ++forced_pixel;
        scratch.emplace_back(influence, i);
    }
    std::sort(scratch.begin(), scratch.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Forced lights use up the budget first, which is why they are counted before dealing: a
    // budget of 4 with 3 forced leaves one Auto light, and with 6 forced leaves none.
    int auto_pixel_left = std::max(0, pixel_budget - forced_pixel);
    for (const auto& [influence, index] : scratch) {
        const FrameLight& light = lights[index];
        bool per_pixel = light.mode == LightRenderMode::ForcePixel;
        if (light.mode == LightRenderMode::Auto && auto_pixel_left > 0) {
            per_pixel = true;
            --auto_pixel_left;
        }
        // A per-pixel light that finds its array full moves on to the vertex array, and is dropped
        // when that is full too.
        if (per_pixel && out.pixelCount < kMaxPixelLights)
            out.pixel[out.pixelCount++] = light.slot;
        else if (out.vertexCount < kMaxVertexLights)
            out.vertex[out.vertexCount++] = light.slot;
    }
}

}  // namespace ts
