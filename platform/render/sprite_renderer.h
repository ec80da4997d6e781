#pragma once
// A textured quad in the object's XY plane facing -Z (towards a default camera), drawn with the
// "Sprite" shader (or the renderer's material when set) in sortingOrder.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace ts {

class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<Texture> texture;
    Color color = colors::kWhite;  // multiplies the texture, alpha included
    glm::vec2 size{1.f, 1.f};      // world units at scale 1
    // Where the object's origin sits on the sprite: (0, 0) bottom left, (1, 1) top right.
    glm::vec2 pivot{0.5f, 0.5f};
    // Part of the texture shown: x, y (from the bottom left), width, height in texture coordinates.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    bool flipX = false;
    bool flipY = false;

    RendererKind kind() const override { return RendererKind::Sprite; }
    Bounds LocalBounds() const override;
    // The four corners in local space: bottom left, bottom right, top right, top left.
    void LocalCorners(glm::vec3 out[4]) const;
    // The texture coordinates at those corners, flips applied.
    void CornerUvs(glm::vec2 out[4]) const;
    std::string Describe() const override;
};

}  // namespace ts
