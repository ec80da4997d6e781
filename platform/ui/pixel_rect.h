#pragma once
// A rectangle in screen pixels: origin at the top left of the screen, y growing downwards, as the
// pointer and the drawing backend see it.

#include <glm/vec2.hpp>

namespace ts {

struct PixelRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two rects that share an edge never both contain a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace ts
