#pragma once
// Light shafts streaming from the sun's place on screen (a radial blur of the bright sky around
// it). The sun is `sun`'s position, or for an object with a directional Light (or no `sun`, the
// scene's RenderSettings sun) the point far along the opposite of its direction.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/render/image_effect.h"

namespace ts {

class Camera;
class GameObject;

class SunShafts : public ImageEffect {
  public:
    Ref<GameObject> sun;
    Color sunColor{1.f, 0.92f, 0.75f, 1.f};
    float intensity = 1.15f;
    float blurRadius = 2.5f;
    float maxRadius = 0.75f;  // of the screen height: how far the shafts reach from the sun

    ImageEffectKind kind() const override { return ImageEffectKind::SunShafts; }
    // The sun's world position as seen by `camera` (far away for a directional sun), or none when
    // there is no sun.
    std::optional<glm::vec3> SunWorldPosition(const Camera& camera) const;
    // Its viewport position (0..1, y up) and whether it is in front of the camera.
    std::optional<glm::vec2> SunViewportPoint(const Camera& camera) const;
    std::string Describe() const override;
};

}  // namespace ts
