#pragma once
// A small anti-aliased 2D painter for generated pictures (liveries, plates, decals, icons). Shapes
// are drawn by their signed distance, so edges are smooth at any size and the output is the same
// on every machine. Coordinates are pixels, x right and y down from the top left; colours are
// straight-alpha and composite "over" what is there.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/color.h"
#include "platform/render/texture.h"

namespace ts {

class PaintCanvas {
  public:
    // A canvas begun or filled while this thread's PictureStop is set shrinks to one pixel: its
    // picture is unfinished and thrown away (picture_stop.h).
    PaintCanvas(int width, int height, Color fill = colors::kClear);

    int width() const { return width_; }
    int height() const { return height_; }
    Color At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    void Fill(const Color& c);
    void FillRect(glm::vec2 min, glm::vec2 max, const Color& c);
    void FillRoundRect(glm::vec2 min, glm::vec2 max, float radius, const Color& c);
    void FillCircle(glm::vec2 center, float radius, const Color& c);
    void FillRing(glm::vec2 center, float radius, float thickness, const Color& c);
    // Any simple polygon (non-zero winding).
    void FillPolygon(const std::vector<glm::vec2>& points, const Color& c);
    // Cuts a hole: alpha drops by the shape's coverage.
    void ErasePolygon(const std::vector<glm::vec2>& points);
    void EraseCircle(glm::vec2 center, float radius);
    void StrokeLine(glm::vec2 a, glm::vec2 b, float width, const Color& c);
    void StrokePolyline(const std::vector<glm::vec2>& points, float width, const Color& c,
                        bool closed = false);
    // Vertical (top to bottom) or horizontal (left to right) blend of two colours over a rectangle.
    void GradientRect(glm::vec2 min, glm::vec2 max, const Color& from, const Color& to, bool vertical);
    // Darkens or lightens each pixel by smooth value noise in -amount..amount (deterministic).
    void Noise(float cell, float amount, uint32_t seed);

    // Block capitals, digits and a little punctuation drawn as strokes (stroke_font.h). `height` is
    // the cap height; `at.y` is the middle of the caps and `at.x` their left end, centre or right
    // end for `align` -1, 0, 1. Returns the drawn width.
    float Text(std::string_view text, glm::vec2 at, float height, float stroke, const Color& c,
               int align = 0);
    static float TextWidth(std::string_view text, float height);

    void Blend(int x, int y, const Color& c, float coverage);
    // The picture as a texture (rows top first); an empty one once this thread's PictureStop is set.
    Texture ToTexture(std::string name) const;

  private:
    template <typename Distance>
    void FillByDistance(glm::vec2 min, glm::vec2 max, const Color& c, Distance&& distance);
    template <typename Distance, typename Apply>
    void ForCoverage(glm::vec2 min, glm::vec2 max, Distance&& distance, Apply&& apply);
    // Signed distance to the polygon's outline, negative inside; exact within a pixel or so of the
    // outline, where coverage depends on it, and only somewhere beyond that farther out.
    static float PolygonDistance(const std::vector<glm::vec2>& points, glm::vec2 p);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

}  // namespace ts
