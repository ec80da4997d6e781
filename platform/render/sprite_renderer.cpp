/*
 * Turns a sprite's size, pivot, UV rectangle and flips into corner positions and texture
 * coordinates that share one index order, so entry i of one array belongs to entry i of the other.
 */
#include "platform/render/sprite_renderer.h"

namespace ts {

void SpriteRenderer::LocalCorners(glm::vec3 out[4]) const {
    // A width of 2 with pivot 0.25 spans -0.5 to 1.5, which leaves the pivot at the origin.
    const float x0 = -pivot.x * size.x, x1 = (1.f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1.f - pivot.y) * size.y;
    out[0] = {x0, y0, 0.f};
    out[1] = {x1, y0, 0.f};
    out[2] = {x1, y1, 0.f};
    out[3] = {x0, y1, 0.f};
}

void SpriteRenderer::CornerUvs(glm::vec2 out[4]) const {
    float u0 = uvRect.x, u1 = uvRect.x + uvRect.z;
    float v0 = uvRect.y, v1 = uvRect.y + uvRect.w;
    // Flipping swaps coordinates, not corners, so the quad's winding stays the same.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    out[0] = {u0, v0};
    out[1] = {u1, v0};
    out[2] = {u1, v1};
    out[3] = {u0, v1};
}

Bounds SpriteRenderer::LocalBounds() const {
    glm::vec3 c[4];
    LocalCorners(c);
    return Bounds::FromMinMax(c[0], c[2]);
}

std::string SpriteRenderer::Describe() const {
    std::string out =
        texture ? (texture->name.empty() ? std::string("texture") : texture->name) : "no texture";
    if (sortingOrder != 0) out += ", order " + std::to_string(sortingOrder);
    return out;
}

}  // namespace ts
