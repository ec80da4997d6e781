#pragma once
// The picture the car wears while the livery painter runs: the background (the car's livery) with
// every stamp over it. It is kept cheap with a finger dragging over the car: a new stamp is drawn
// over the picture as it stands and only its box is marked changed (so the GPU copy takes just
// that block); anything else (a stamp undone or moved, a new background, a new view) composes the
// picture again. The brush cursor is never part of it: the painter shows the cursor over the car
// on its own (BrushCursorOverlay). The same integer compositor runs windowed and headless, so a
// saved livery has the same pixels everywhere.

#include <memory>
#include <span>
#include <vector>

#include "platform/render/canvas_compositor.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace ts {

class LiveryCanvas {
  public:
    struct Stats {
        int rebuilds = 0;     // full recompositions of background and stamps
        int stampsAdded = 0;  // stamps drawn one by one over the picture
    };

    // The texture the car shows.
    void SetTarget(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& target() const { return target_; }
    // Colour of the canvas where there is no background: white shows the body's paint plainly.
    Color clear = colors::kWhite;

    // Brings the target up to date with a background (null: `clear`) and the live stamps in
    // placement order. Stamps appended since the last call are drawn over the picture; any other
    // change rebuilds it.
    void Present(const CanvasView& view, const Texture* background, std::span<const CanvasSprite> stamps);
    // Background and stamps as of the last Present (the target; empty when there is none).
    const Texture& layer() const;
    const Stats& stats() const { return stats_; }

  private:
    std::shared_ptr<RenderTexture> target_;
    bool built_ = false;
    int built_width_ = 0, built_height_ = 0;
    CanvasView view_;
    const Texture* background_ = nullptr;
    uint64_t background_version_ = 0;
    uint64_t target_version_ = 0;       // the target's version after the last Present
    std::vector<CanvasSprite> stamps_;  // what the target holds, in placement order
    int top_order_ = 0;                 // highest sorting order in stamps_
    Stats stats_;
};

bool SameSprite(const CanvasSprite& a, const CanvasSprite& b);

}  // namespace ts
