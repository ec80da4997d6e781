/*
 * Keeps a target texture showing a background with stamps over it while redrawing as little as
 * possible. Present compares its arguments with what it remembers of the last picture, then
 * composes everything, draws only the appended stamps or leaves the pixels alone. The remembered
 * values must describe what the target holds, so both drawing paths update them. SetTarget merely
 * drops that knowledge, and the next Present fills the new texture.
 */
#include "garage/livery_canvas.h"

#include <algorithm>

namespace ts {

// There is no tolerance: the slightest difference counts as a change and makes Present rebuild.
bool SameSprite(const CanvasSprite& a, const CanvasSprite& b) {
    return a.texture == b.texture && a.position == b.position && a.size == b.size && a.scale == b.scale &&
           a.rotation == b.rotation && a.pivot == b.pivot && a.flipX == b.flipX && a.flipY == b.flipY &&
           a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a &&
           a.sortingOrder == b.sortingOrder;
}

void LiveryCanvas::SetTarget(std::shared_ptr<RenderTexture> target) {
    target_ = std::move(target);
    built_ = false;
}

const Texture& LiveryCanvas::layer() const {
    static const Texture kNone;
    return target_ ? *target_ : kNone;
}

void LiveryCanvas::Present(const CanvasView& view, const Texture* background,
                           std::span<const CanvasSprite> stamps) {
    if (!target_) return;
    // The version reveals new pixels behind an unchanged background pointer.
    const uint64_t bg_version = background ? background->version() : 0;
    // Someone else wrote the target (a readback, a resize): what it holds is no longer known.
    const bool target_changed = target_->version() != target_version_ || target_->width() != built_width_ ||
                                target_->height() != built_height_;
    // Fewer stamps than before means one was removed, which drawing on top cannot undo. This test
    // also keeps stamps[i] in range in the loop below.
    bool rebuild = !built_ || target_changed || background != background_ ||
                   bg_version != background_version_ || view.center != view_.center ||
                   view.orthographicSize != view_.orthographicSize || stamps.size() < stamps_.size();
    if (!rebuild)
        for (size_t i = 0; i < stamps_.size(); ++i)
            if (!SameSprite(stamps[i], stamps_[i])) {
                rebuild = true;
                break;
            }
    // With a top order of 5, an appended stamp of order 5 can go on top, while one of order 4
    // forces a rebuild.
    if (!rebuild)
        for (size_t i = stamps_.size(); i < stamps.size(); ++i)
            // A stamp that sorts under an older one cannot simply be drawn on top.
            if (stamps[i].sortingOrder < top_order_) {
                rebuild = true;
                break;
            }

    if (rebuild) {
        ComposeCanvas(*target_, background, stamps, view, clear);
        ++stats_.rebuilds;
        stamps_.assign(stamps.begin(), stamps.end());
        top_order_ = 0;
        for (const CanvasSprite& s : stamps_) top_order_ = std::max(top_order_, s.sortingOrder);
        view_ = view;
        background_ = background;
        background_version_ = bg_version;
        built_ = true;
        built_width_ = target_->width();
        built_height_ = target_->height();
    } else if (stamps.size() > stamps_.size()) {
        // With three stamps held and five given, only the last two are drawn.
        const std::span<const CanvasSprite> added = stamps.subspan(stamps_.size());
        ComposeOnto(*target_, added, view);
        stamps_.insert(stamps_.end(), added.begin(), added.end());
        for (const CanvasSprite& s : added) top_order_ = std::max(top_order_, s.sortingOrder);
        stats_.stampsAdded += static_cast<int>(added.size());
    }
    // Read after drawing, so that this call's own changes do not look like someone else's next
    // time.
    target_version_ = target_->version();
}

}  // namespace ts
