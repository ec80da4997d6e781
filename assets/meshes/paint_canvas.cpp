/*
 * Paints shapes, gradients, noise and stroke text into a row-major array of colours, which becomes
 * 8-bit RGBA only at the end in ToTexture. A shape method passes a bounding box and a signed
 * distance function to ForCoverage, which samples it at pixel centres and hands each touched pixel
 * a coverage. Blend then composites a colour there, while the erase methods scale alpha instead.
 * Results depend on call order, since each call works on what earlier ones left. The pixel loops
 * poll PictureStop once a row, so a stopped picture stays partly drawn.
 */
#include "assets/meshes/paint_canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "assets/meshes/picture_stop.h"
#include "assets/meshes/stroke_font.h"

namespace ts {

namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest point on the segment, and a zero-length segment falls back to
    // its end a. With a = (0,0), b = (10,0), p = (13,4), t is 1.3 clamped to 1, and the distance
    // is 5.
    float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::distance(p, a + ab * t);
}

// Coverage reaches half a pixel beyond an edge; a segment whose box lies farther than this from a
// pixel cannot change the pixel, so its exact distance is not worked out (with room for rounding).
constexpr float kReach = 1.f;

// True when `p` lies more than `margin` outside the box of segment a-b on either axis, so the
// segment is farther than `margin` from it.
inline bool Beyond(glm::vec2 p, glm::vec2 a, glm::vec2 b, float margin) {
    // Only a cheap rejection: false does not mean near, since a diagonal segment can be far from a
    // point inside its box.
    return p.x < std::min(a.x, b.x) - margin || p.x > std::max(a.x, b.x) + margin ||
           p.y < std::min(a.y, b.y) - margin || p.y > std::max(a.y, b.y) + margin;
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the same cell and seed hash alike on every
    // machine; negative coordinates wrap too.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float HashUnit(int x, int y, uint32_t seed) {
    return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffffu) /
           65535.f;
}

}  // namespace

PaintCanvas::PaintCanvas(int width, int height, Color fill) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // Filled a row at a time: a full livery's canvas is 16 MB of fresh memory, several ms to touch.
    pixels_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // Sizes below 1 were raised to 1, so the canvas has at least one pixel.
    for (int y = 0; y < height_; ++y) {
        if (PictureStop::Requested()) {
            // The picture will be thrown away: a one-pixel canvas takes every call that follows.
            width_ = height_ = 1;
            // Replaces the rows already added, keeping pixels_.size() equal to width_ * height_,
            // which the index arithmetic elsewhere relies on.
            pixels_.assign(1, fill);
            return;
        }
        pixels_.insert(pixels_.end(), static_cast<size_t>(width_), fill);
    }
}

void PaintCanvas::Fill(const Color& c) {
    if (PictureStop::Requested()) return;
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void PaintCanvas::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.f) return;
    Color& dst = pixels_[static_cast<size_t>(y * width_ + x)];
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    // Straight-alpha "over": the colour sum is weighted by alpha and divided by the resulting
    // alpha. White at coverage 0.5 on opaque black gives grey 0.5 with alpha 1; on a clear pixel
    // it stays pure white with alpha 0.5, so edges pick up no dark fringe.
    const float out_a = a + dst.a * (1.f - a);
    // A clear colour on a clear pixel would otherwise divide by zero below.
    if (out_a <= 0.f) {
        dst = colors::kClear;
        return;
    }
    glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(dst) * dst.a * (1.f - a)) / out_a;
    dst = Color(rgb, out_a);
}

template <typename Distance, typename Apply>
void PaintCanvas::ForCoverage(glm::vec2 min, glm::vec2 max, Distance&& distance, Apply&& apply) {
    // The box grows by a pixel because coverage reaches half a pixel past the edge, then is
    // clipped to the canvas. The erase callbacks index pixels_ unchecked and depend on this
    // clipping; a shape wholly outside gives an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1.f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y - 1.f)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x + 1.f)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y + 1.f)));
    for (int y = y0; y <= y1 && !PictureStop::Requested(); ++y)
        for (int x = x0; x <= x1; ++x) {
            // Signed distance in pixels (negative inside) to a coverage over one pixel.
            float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // A centre on the edge (d = 0) gets 0.5, half a pixel inside gets 1, half a pixel
            // outside gets 0.
            float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage > 0.f) apply(x, y, coverage);
        }
}

template <typename Distance>
void PaintCanvas::FillByDistance(glm::vec2 min, glm::vec2 max, const Color& c, Distance&& distance) {
    ForCoverage(min, max, distance, [&](int x, int y, float coverage) { Blend(x, y, c, coverage); });
}

float PaintCanvas::PolygonDistance(const std::vector<glm::vec2>& points, glm::vec2 p) {
    const size_t n = points.size();
    float d = 1e30f;
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        // When every edge is skipped, d stays 1e30, and its sign alone makes the coverage 0 or 1.
        if (!Beyond(p, a, b, kReach)) d = std::min(d, SegmentDistance(p, a, b));
        const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // Each edge includes its lower y and excludes its upper one, so a vertex level with p is
        // not counted twice and horizontal edges do not count. Points may run either way round, as
        // only a non-zero winding matters.
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0.f) ++winding;
        } else if (b.y <= p.y && side < 0.f) {
            --winding;
        }
    }
    return winding != 0 ? -d : d;
}

void PaintCanvas::ErasePolygon(const std::vector<glm::vec2>& points) {
    if (points.size() < 3) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    ForCoverage(
        lo, hi, [&](glm::vec2 p) { return PolygonDistance(points, p); },
        [&](int x, int y, float coverage) {
            // Colour is kept and only alpha shrinks, so erasures multiply: two at coverage 0.5
            // leave a quarter of the alpha.
            pixels_[static_cast<size_t>(y * width_ + x)].a *= 1.f - coverage;
        });
}

void PaintCanvas::EraseCircle(glm::vec2 center, float radius) {
    ForCoverage(
        center - glm::vec2(radius), center + glm::vec2(radius),
        [&](glm::vec2 p) { return glm::distance(p, center) - radius; },
        [&](int x, int y, float coverage) {
            pixels_[static_cast<size_t>(y * width_ + x)].a *= 1.f - coverage;
        });
}

void PaintCanvas::FillRect(glm::vec2 min, glm::vec2 max, const Color& c) {
    // Fractional edges become partial coverage: with min.x = 2.25, pixel 2 has its centre 0.25
    // inside and gets 0.75. Whole-number edges stay crisp.
    FillRoundRect(min, max, 0.f, c);
}

void PaintCanvas::FillRoundRect(glm::vec2 min, glm::vec2 max, float radius, const Color& c) {
    const glm::vec2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // Needs min <= max on both axes, because std::clamp requires ordered bounds.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    FillByDistance(min, max, c, [&](glm::vec2 p) {
        // q is measured from the inner box left after shrinking by the radius. For a 10 x 10
        // rectangle with radius 2, the corner point has q = (2,2) and distance 2.83 - 2 = 0.83, so
        // it is cut off.
        glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
    });
}

void PaintCanvas::FillCircle(glm::vec2 center, float radius, const Color& c) {
    FillByDistance(center - glm::vec2(radius), center + glm::vec2(radius), c,
                   [&](glm::vec2 p) { return glm::distance(p, center) - radius; });
}

void PaintCanvas::FillRing(glm::vec2 center, float radius, float thickness, const Color& c) {
    // The radius runs along the middle of the band: radius 10 with thickness 4 covers 8 to 12.
    const float outer = radius + thickness * 0.5f;
    FillByDistance(center - glm::vec2(outer), center + glm::vec2(outer), c, [&](glm::vec2 p) {
        return std::abs(glm::distance(p, center) - radius) - thickness * 0.5f;
    });
}

void PaintCanvas::FillPolygon(const std::vector<glm::vec2>& points, const Color& c) {
    if (points.size() < 3) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    FillByDistance(lo, hi, c, [&](glm::vec2 p) { return PolygonDistance(points, p); });
}

void PaintCanvas::StrokeLine(glm::vec2 a, glm::vec2 b, float width, const Color& c) {
    const float r = width * 0.5f;
    // Distance to a segment gives round caps reaching half the width past both ends; equal ends
    // draw a disc.
    FillByDistance(glm::min(a, b) - glm::vec2(r), glm::max(a, b) + glm::vec2(r), c,
                   [&](glm::vec2 p) { return SegmentDistance(p, a, b) - r; });
}

void PaintCanvas::StrokePolyline(const std::vector<glm::vec2>& points, float width, const Color& c,
                                 bool closed) {
    if (points.size() < 2) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float r = width * 0.5f;
    const size_t segments = closed ? points.size() : points.size() - 1;
    // One pass over the union, so joints are not drawn twice.
    FillByDistance(lo - glm::vec2(r), hi + glm::vec2(r), c, [&](glm::vec2 p) {
        float d = 1e30f;
        for (size_t i = 0; i < segments; ++i) {
            const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
            // The stroke's edge lies r away from the segment, so the rejection margin must include
            // r or wide strokes would lose their outer parts.
            if (!Beyond(p, a, b, r + kReach)) d = std::min(d, SegmentDistance(p, a, b));
        }
        return d - r;
    });
}

void PaintCanvas::GradientRect(glm::vec2 min, glm::vec2 max, const Color& from, const Color& to,
                               bool vertical) {
    // Touched pixels are painted at full coverage, so fractional edges are not smoothed here.
    const int x0 = std::max(0, static_cast<int>(min.x)),
              x1 = std::min(width_, static_cast<int>(std::ceil(max.x)));
    const int y0 = std::max(0, static_cast<int>(min.y)),
              y1 = std::min(height_, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y < y1 && !PictureStop::Requested(); ++y)
        for (int x = x0; x < x1; ++x) {
            // Sampled at pixel centres: over a height of 4 from y = 0, the rows get 0.125, 0.375,
            // 0.625 and 0.875. The lower limit on the extent prevents division by zero.
            float t = vertical ? (static_cast<float>(y) + 0.5f - min.y) / std::max(max.y - min.y, 1e-3f)
                               : (static_cast<float>(x) + 0.5f - min.x) / std::max(max.x - min.x, 1e-3f);
            Blend(x, y, glm::mix(from, to, std::clamp(t, 0.f, 1.f)), 1.f);
        }
}

void PaintCanvas::Noise(float cell, float amount, uint32_t seed) {
    cell = std::max(cell, 1.f);
    for (int y = 0; y < height_ && !PictureStop::Requested(); ++y)
        for (int x = 0; x < width_; ++x) {
            float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            // Smoothstep flattens the slope at cell borders, and neighbouring cells share corner
            // values, so no grid lines show.
            tx = tx * tx * (3.f - 2.f * tx);
            ty = ty * ty * (3.f - 2.f * ty);
            float v00 = HashUnit(ix, iy, seed), v10 = HashUnit(ix + 1, iy, seed);
            float v01 = HashUnit(ix, iy + 1, seed), v11 = HashUnit(ix + 1, iy + 1, seed);
            float v = (v00 + (v10 - v00) * tx) * (1.f - ty) + (v01 + (v11 - v01) * tx) * ty;
            float fine = HashUnit(x, y, seed + 17u) - 0.5f;
            // Multiplies the colour, so black stays black. With amount 0.1, k runs from 0.8825 to
            // 1.1175: 0.1 from the smooth noise plus 0.0175 from the per-pixel grain.
            float k = 1.f + amount * (2.f * v - 1.f) + amount * 0.35f * fine;
            Color& p = pixels_[static_cast<size_t>(y * width_ + x)];
            p = Color(glm::clamp(glm::vec3(p) * k, glm::vec3(0.f), glm::vec3(1.f)), p.a);
        }
}

float PaintCanvas::TextWidth(std::string_view text, float height) {
    return StrokeTextWidth(text) * height;
}

float PaintCanvas::Text(std::string_view text, glm::vec2 at, float height, float stroke, const Color& c,
                        int align) {
    const float width = TextWidth(text, height);
    float x = align < 0 ? at.x : align == 0 ? at.x - width * 0.5f : at.x - width;
    std::vector<std::vector<glm::vec2>> lines;
    LayoutStrokeText(text, {x, at.y - height * 0.5f}, height, &lines);
    // Each line is a separate pass, so a translucent colour builds up where two lines overlap.
    for (const auto& line : lines) StrokePolyline(line, stroke, c);
    return width;
}

Texture PaintCanvas::ToTexture(std::string name) const {
    // Unfinished, so thrown away: not worth a picture's worth of memory.
    if (PictureStop::Requested()) return Texture();
    Texture texture(width_, height_);
    texture.name = std::move(name);
    std::span<uint8_t> out = texture.MutablePixels();
    const size_t row = static_cast<size_t>(width_);
    // Steps by whole rows so that the stop is polled once per row; pixel i fills bytes i * 4 to i
    // * 4 + 3.
    for (size_t start = 0; start < pixels_.size() && !PictureStop::Requested(); start += row)
        for (size_t i = start; i < start + row; ++i) {
            Rgba8 p = ToRgba8(pixels_[i]);
            out[i * 4 + 0] = p.r;
            out[i * 4 + 1] = p.g;
            out[i * 4 + 2] = p.b;
            out[i * 4 + 3] = p.a;
        }
    return texture;
}

}  // namespace ts
