#pragma once
// A software picture composer: sprites over a background, as an orthographic camera would see
// them, into an RGBA8 texture. The livery painter paints, bakes and saves with it, so the pixels
// are the same windowed and headless and on every machine: all per-pixel work is integer
// arithmetic (bilinear sampling with 8-bit weights, straight-alpha "over" blending with exact
// rounding); only each sprite's placement is worked out in floating point once.
//
// World space of the canvas: x right, y up. The view is `view.orthographicSize` world units from
// its centre to the top edge and aspect-correct across; pixel rows are top first.

#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/color.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace ts {

struct CanvasSprite {
    std::shared_ptr<const Texture> texture;  // null draws nothing
    glm::vec2 position{0.f};                 // world position of the pivot
    glm::vec2 size{1.f, 1.f};                // world size at scale 1
    glm::vec2 scale{1.f, 1.f};
    float rotation = 0.f;         // degrees, counter-clockwise about the pivot
    glm::vec2 pivot{0.5f, 0.5f};  // (0, 0) bottom left of the sprite, (1, 1) top right
    bool flipX = false;
    bool flipY = false;
    Color tint = colors::kWhite;  // multiplies the texture, alpha included
    int sortingOrder = 0;         // higher on top; equal orders keep list order
};

struct CanvasView {
    glm::vec2 center{0.f};
    float orthographicSize = 1.f;
};

struct ComposeStats {
    int spritesDrawn = 0;
    int64_t pixelsTouched = 0;
};

// Draws `background` (stretched over the whole target with bilinear sampling; when null the
// target is filled with `clear`) and then `sprites` in sortingOrder. Each sprite is sampled
// bilinearly with transparent texels beyond its edges, so edges are smooth.
ComposeStats ComposeCanvas(Texture& target, const Texture* background, std::span<const CanvasSprite> sprites,
                           const CanvasView& view, const Color& clear = colors::kClear);
// The same, drawing the sprites over what the target already holds.
ComposeStats ComposeOnto(Texture& target, std::span<const CanvasSprite> sprites, const CanvasView& view);

// Copies the `width` × `height` block at (`x`, `y`) of `source` (pixels, top left origin) into
// `destination` at (`dest_x`, `dest_y`), clipped to both. Returns the pixels copied.
int64_t ReadPixels(const Texture& source, int x, int y, int width, int height, Texture& destination,
                   int dest_x = 0, int dest_y = 0);
// The whole source as a new texture.
Texture ReadPixels(const Texture& source);

// The compositor runs the inside of each sprite eight pixels at a time where the processor can
// (AVX2), with results equal to the one-pixel-at-a-time path bit for bit. Off: always that path
// (the tests and benchmarks compare the two).
void SetComposeSimd(bool allowed);
bool ComposeSimdActive();

// Large composes (a rebuild of many stamps) run in horizontal bands on a few worker threads, with
// the same bytes as one thread gives. `threads` caps the threads used (1: the caller only, 0: as
// many as there are workers; the tests and benchmarks compare them).
void SetComposeBandLimit(int threads);

// One straight-alpha "over" of `src` onto `dst`, exactly as the compositor blends.
Rgba8 BlendOver(Rgba8 dst, Rgba8 src);

}  // namespace ts
