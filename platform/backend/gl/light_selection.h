#pragma once
// Which point, spot and extra directional lights light an object per pixel and which per vertex.
// The sun is lit per pixel everywhere and is not part of this choice.
//
// Lights forced per pixel always are; lights forced per vertex never are; the remaining (Auto)
// lights that reach the object fill what is left of the quality level's pixel budget, brightest
// at the object first, and the rest fall back to per vertex. Lights beyond the arrays' room are
// dropped, dimmest first.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/gl/scene_shaders.h"
#include "platform/render/bounds.h"
#include "platform/render/light.h"

namespace ts {

// A light as the shaders' arrays carry it (see the lighting code in scene_shaders.cpp).
struct LightSlot {
    glm::vec4 position{0.f};  // w 0: directional, xyz towards the light
    glm::vec4 color{0.f};     // rgb × intensity, w range
    glm::vec4 spot{0.f, 0.f, 1.f, -2.f};
};

// A light of the frame, prepared once and shared by every object.
struct FrameLight {
    LightSlot slot;
    LightType type = LightType::Point;
    LightRenderMode mode = LightRenderMode::Auto;
    uint32_t cullingMask = 0xffffffffu;
    glm::vec3 position{0.f};
    float range = 10.f;
    float brightness = 1.f;  // intensity × the colour's luminance

    static FrameLight From(const Light& light);
};

struct ObjectLights {
    std::array<LightSlot, kMaxPixelLights> pixel;
    int pixelCount = 0;
    std::array<LightSlot, kMaxVertexLights> vertex;
    int vertexCount = 0;
};

// `scratch` is reused between calls so the per-object choice does not allocate.
void SelectLights(std::span<const FrameLight> lights, const Bounds& bounds, int layer, int pixel_budget,
                  ObjectLights& out, std::vector<std::pair<float, int>>& scratch);

}  // namespace ts
