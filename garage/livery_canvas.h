#pragma once
// The picture the car wears while the livery painter runs: the background (the car's livery) with
// every stamp over it and the brush cursor on top. It is kept in two layers so that painting stays
// cheap with a finger dragging over the car: `layer()` holds background and stamps and grows by one
// stamp at a time; the target adds the cursor, and when only the cursor moves just the boxes it
// covered and covers are redrawn. The same integer compositor runs windowed and headless, so a
// saved livery has the same pixels everywhere.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/canvas_compositor.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace ts {

class LiveryCanvas {
  public:
    struct Stats {
        int rebuilds = 0;       // full recompositions of background and stamps
        int stampsAdded = 0;    // stamps drawn one by one onto the layer
        int cursorUpdates = 0;  // times the cursor was redrawn
    };

    // The texture the car shows; the layer takes its size.
    void SetTarget(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& target() const { return target_; }
    // Colour of the canvas where there is no background: white shows the body's paint plainly.
    Color clear = colors::kWhite;

    // Brings the target up to date with a background (null: `clear`), the live stamps in placement
    // order and the cursor (null: hidden). Stamps appended since the last call are drawn onto the
    // layer; any other change (a stamp removed or moved, a new background, a new view) rebuilds it.
    void Present(const CanvasView& view, const Texture* background, std::span<const CanvasSprite> stamps,
                 const CanvasSprite* cursor);
    // Background and stamps as of the last Present, without the cursor.
    const Texture& layer() const { return layer_; }
    const Stats& stats() const { return stats_; }

  private:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1/y1 exclusive
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Box SpriteBox(const CanvasSprite& sprite, const CanvasView& view) const;
    void Restore(const Box& box);

    std::shared_ptr<RenderTexture> target_;
    Texture layer_;
    bool built_ = false;
    CanvasView view_;
    const Texture* background_ = nullptr;
    uint64_t background_version_ = 0;
    std::vector<CanvasSprite> stamps_;  // what layer_ holds, in placement order
    int top_order_ = 0;                 // highest sorting order in stamps_
    std::optional<CanvasSprite> cursor_;
    Box cursor_box_;
    Stats stats_;
};

bool SameSprite(const CanvasSprite& a, const CanvasSprite& b);

}  // namespace ts
