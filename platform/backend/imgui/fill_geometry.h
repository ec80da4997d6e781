#pragma once
// The part of a rect that a partly filled image shows (progress bars, gauges, timers).

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/image.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

struct FilledQuad {
    PixelRect rect;
    glm::vec2 uvMin{0.f, 0.f};  // texture coordinates, (0, 0) at the image's top left
    glm::vec2 uvMax{1.f, 1.f};
};

// Horizontal fills grow from the left edge, vertical ones from the bottom edge; any other method
// shows the whole rect. `amount` is clamped to 0..1.
FilledQuad LinearFill(const PixelRect& rect, FillMethod method, float amount);

// A radial fill as a fan around the rect's centre, sweeping clockwise (as seen on screen) from
// twelve o'clock: the centre first, then points along the rect's edge in sweep order. Empty for
// an amount of 0 or less; a full sweep ends where it started.
std::vector<glm::vec2> RadialFillFan(const PixelRect& rect, float amount);

// The corners of `rect` (top left, top right, bottom right, bottom left) turned `degrees` about
// `pivot` in screen pixels; positive turns counterclockwise as seen on screen (y grows down), as a
// UI object's z rotation does.
std::array<glm::vec2, 4> RotatedCorners(const PixelRect& rect, glm::vec2 pivot, float degrees);

}  // namespace ts
