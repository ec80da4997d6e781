#pragma once
// Casts its material's texture onto the geometry inside its frustum (neon underglow on the
// ground below a car). It looks along the object's forward axis like a camera.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace ts {

class Projector : public Component {
  public:
    using TrackAs = Projector;

    std::shared_ptr<Material> material;  // normally a "Projector" material
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.f;
    float fieldOfView = 60.f;  // vertical, degrees
    float aspectRatio = 1.f;
    bool orthographic = false;
    float orthographicSize = 10.f;  // half height in world units
    uint32_t ignoreLayers = 0;      // bit n: objects on layer n receive nothing
    // Above zero: the picture lies on flat ground this many metres along the forward axis and is
    // drawn as one added quad there (a car's underglow), instead of being cast onto every
    // surface in the frustum, which draws each of them once more.
    float groundDistance = 0.f;

    // Same conventions as Camera: left-handed view, OpenGL clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // World to the projector's texture space: x, y in 0..1 across the picture, z in 0..1 from the
    // near to the far plane (for the backend's projector pass, before the divide by w).
    glm::mat4 TextureMatrix() const;
    // The ground quad's corners in world space, in the picture's order (u, v): (0, 0), (0, 1),
    // (1, 1), (1, 0), where u runs along the projector's right and v along its up.
    std::array<glm::vec3, 4> GroundQuad() const;
    // The picture's colour and strength would add nothing (a black neon is an unlit one).
    bool addsNothing() const;

    std::string Describe() const override;
};

}  // namespace ts
