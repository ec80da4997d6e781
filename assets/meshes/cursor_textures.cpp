#include "assets/meshes/cursor_textures.h"

#include <algorithm>
#include <string>
#include <cmath>

namespace ts {

namespace {

// Signed distance from p to the segment ab.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Inside the polygon (even-odd rule).
bool Inside(float px, float py, const float (*poly)[2], int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

float EdgeDistance(float px, float py, const float (*poly)[2], int n) {
    float d = 1e9f;
    for (int i = 0, j = n - 1; i < n; j = i++)
        d = std::min(d, SegmentDistance(px, py, poly[j][0], poly[j][1], poly[i][0], poly[i][1]));
    return d;
}

// A filled outline: `fill` inside, a dark rim one pixel and a half wide, clear outside.
Texture Outline(const float (*poly)[2], int n, Color fill) {
    Texture t(kCursorPixels, kCursorPixels);
    const Color rim{0.05f, 0.05f, 0.07f, 1.f};
    for (int y = 0; y < kCursorPixels; ++y)
        for (int x = 0; x < kCursorPixels; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const bool in = Inside(px, py, poly, n);
            const float d = EdgeDistance(px, py, poly, n);
            if (in && d > 1.5f)
                t.SetPixel(x, y, fill);
            else if (d <= 1.5f)
                t.SetPixel(x, y, rim);
        }
    return t;
}

// Points in pixels, y down, the hotspot at (1, 1).
constexpr float kArrow[][2] = {{1, 1}, {1, 24}, {7, 18}, {11, 28}, {15, 26}, {11, 17}, {19, 17}};
constexpr float kHand[][2] = {{7, 1},   {11, 1},  {11, 12}, {14, 11}, {17, 12}, {20, 12},
                              {23, 14}, {26, 15}, {27, 18}, {27, 25}, {23, 31}, {10, 31},
                              {4, 22},  {2, 17},  {4, 15},  {7, 17},  {7, 1}};

}  // namespace

const char* CursorName(int index) {
    static const char* const names[kCursorCount] = {"Arrow", "Hand", "UiHand"};
    return names[std::clamp(index, 0, kCursorCount - 1)];
}

Texture MakeCursor(int index) {
    index = std::clamp(index, 0, kCursorCount - 1);
    Texture t;
    switch (index) {
        case 0:
            t = Outline(kArrow, static_cast<int>(std::size(kArrow)), Color{1.f, 1.f, 1.f, 1.f});
            break;
        case 1:
            t = Outline(kHand, static_cast<int>(std::size(kHand)), Color{1.f, 0.86f, 0.7f, 1.f});
            break;
        default:
            // The interface hand wears the buttons' orange, so it reads as "this is a control".
            t = Outline(kHand, static_cast<int>(std::size(kHand)), Color{0.93f, 0.36f, 0.12f, 1.f});
            break;
    }
    t.name = std::string("Cursor/") + CursorName(index);
    return t;
}

}  // namespace ts
