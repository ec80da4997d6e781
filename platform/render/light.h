#pragma once
// A light: the sun (directional, shining along the object's forward axis), a point light or a
// spot light (a cone along forward).

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/color.h"

namespace ts {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
// Auto: per pixel for the brightest lights up to the quality level's pixelLightCount, per vertex
// for the rest.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public Component {
  public:
    using TrackAs = Light;

    LightType type = LightType::Point;
    Color color = colors::kWhite;
    float intensity = 1.f;
    float range = 10.f;      // point and spot: no light beyond it
    float spotAngle = 30.f;  // spot: full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    float shadowBias = 0.05f;
    LightRenderMode renderMode = LightRenderMode::Auto;
    uint32_t cullingMask = 0xffffffffu;  // layers it lights

    // Where it shines: the object's forward axis (directional, spot).
    glm::vec3 direction() const;
    // 0..1 how much of the light reaches `point` (range and cone falloff, no shadows). For the
    // backend's CPU-side choice of per-pixel lights and for tests.
    float AttenuationAt(const glm::vec3& point) const;

    std::string Describe() const override;
};

}  // namespace ts
