#include "garage/livery_canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace ts {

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

LiveryCanvas::Box LiveryCanvas::SpriteBox(const CanvasSprite& sprite, const CanvasView& view) const {
    const int w = layer_.width(), h = layer_.height();
    if (w == 0 || h == 0 || !(view.orthographicSize > 0.f)) return {};
    const double world_h = 2.0 * view.orthographicSize, world_w = world_h * w / h;
    const double left = view.center.x - world_w / 2.0, top = view.center.y + world_h / 2.0;
    const double ex = static_cast<double>(sprite.size.x) * sprite.scale.x;
    const double ey = static_cast<double>(sprite.size.y) * sprite.scale.y;
    if (!std::isfinite(ex) || !std::isfinite(ey)) return {};
    const double r = glm::radians(static_cast<double>(sprite.rotation));
    const double s = std::sin(r), c = std::cos(r);
    double min_x = 1e30, max_x = -1e30, min_y = 1e30, max_y = -1e30;
    for (double cu : {0.0, 1.0})
        for (double cv : {0.0, 1.0}) {
            const double lx = (cu - sprite.pivot.x) * ex, ly = (cv - sprite.pivot.y) * ey;
            const double px = (sprite.position.x + c * lx - s * ly - left) / world_w * w;
            const double py = (top - (sprite.position.y + s * lx + c * ly)) / world_h * h;
            min_x = std::min(min_x, px), max_x = std::max(max_x, px);
            min_y = std::min(min_y, py), max_y = std::max(max_y, py);
        }
    // Two pixels of margin cover the soft, bilinear edge.
    auto clamp = [](double v, int hi) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi)));
    };
    return {clamp(std::floor(min_x) - 2, w), clamp(std::floor(min_y) - 2, h), clamp(std::ceil(max_x) + 2, w),
            clamp(std::ceil(max_y) + 2, h)};
}

void LiveryCanvas::Restore(const Box& box) {
    if (!box.empty())
        ReadPixels(layer_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, *target_, box.x0, box.y0);
}

void LiveryCanvas::Present(const CanvasView& view, const Texture* background,
                           std::span<const CanvasSprite> stamps, const CanvasSprite* cursor) {
    if (!target_) return;
    const bool size_changed = layer_.width() != target_->width() || layer_.height() != target_->height();
    const uint64_t bg_version = background ? background->version() : 0;
    bool rebuild = !built_ || size_changed || background != background_ ||
                   bg_version != background_version_ || view.center != view_.center ||
                   view.orthographicSize != view_.orthographicSize || stamps.size() < stamps_.size();
    if (!rebuild)
        for (size_t i = 0; i < stamps_.size(); ++i)
            if (!SameSprite(stamps[i], stamps_[i])) {
                rebuild = true;
                break;
            }
    if (!rebuild)
        for (size_t i = stamps_.size(); i < stamps.size(); ++i)
            // A stamp that sorts under an older one cannot simply be drawn on top.
            if (stamps[i].sortingOrder < top_order_) {
                rebuild = true;
                break;
            }

    std::vector<Box> dirty;
    if (rebuild) {
        if (size_changed) layer_.Resize(target_->width(), target_->height());
        ComposeCanvas(layer_, background, stamps, view, clear);
        ++stats_.rebuilds;
        stamps_.assign(stamps.begin(), stamps.end());
        top_order_ = 0;
        for (const CanvasSprite& s : stamps_) top_order_ = std::max(top_order_, s.sortingOrder);
        view_ = view;
        background_ = background;
        background_version_ = bg_version;
        built_ = true;
    } else {
        for (size_t i = stamps_.size(); i < stamps.size(); ++i) {
            ComposeOnto(layer_, std::span(&stamps[i], 1), view);
            dirty.push_back(SpriteBox(stamps[i], view));
            stamps_.push_back(stamps[i]);
            top_order_ = std::max(top_order_, stamps[i].sortingOrder);
            ++stats_.stampsAdded;
        }
    }

    const bool cursor_changed =
        static_cast<bool>(cursor) != cursor_.has_value() || (cursor && !SameSprite(*cursor, *cursor_));
    if (!rebuild && dirty.empty() && !cursor_changed) return;

    if (rebuild) {
        target_->SetPixels(layer_.pixels());
    } else {
        for (const Box& box : dirty) Restore(box);
        Restore(cursor_box_);
    }
    cursor_box_ = {};
    cursor_.reset();
    if (cursor) {
        ComposeOnto(*target_, std::span(cursor, 1), view);
        cursor_ = *cursor;
        cursor_box_ = SpriteBox(*cursor, view);
        ++stats_.cursorUpdates;
    }
}

}  // namespace ts
