/*
 * Paints whole-car liveries onto a square texture laid out by the body atlas. MakeLivery starts
 * from white and hands the canvas to one painter, which places its shapes as fractions of a body
 * region; At and RegionSize turn those into pixels, so the designs scale with the texture. The
 * flanks run in opposite directions in the atlas, and a painter whose design has a front and a
 * rear must allow for that. Random shapes use fixed seeds. Later shapes cover earlier ones, so the
 * order of calls within a painter matters.
 */
#include "assets/meshes/livery_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/paint_canvas.h"

namespace ts {

namespace {

// On these regions y runs from the front of the car at 0 to the rear at 1, which Flames and Fade
// depend on.
constexpr BodyRegion kLids[3] = {BodyRegion::Hood, BodyRegion::Roof, BodyRegion::Trunk};
constexpr BodyRegion kSides[2] = {BodyRegion::LeftSide, BodyRegion::RightSide};

// Pixel position of a point given as fractions of a region. On the right flank the front is at
// x = 1, so `along` counts from the front on both sides when `from_front` is set.
glm::vec2 At(int size, BodyRegion region, glm::vec2 f, bool from_front = false) {
    // A point 0.02 from the front stays at x = 0.02 on the left flank and becomes 0.98 on the
    // right.
    if (from_front && region == BodyRegion::RightSide) f.x = 1.f - f.x;
    return RegionPoint(region, f) * static_cast<float>(size);
}
// Gives pixels, for radii, text heights and square cells, which would be stretched if taken as
// fractions of a region that is not square.
glm::vec2 RegionSize(int size, BodyRegion region) {
    AtlasRect r = RegionRect(region);
    return glm::vec2(r.x1 - r.x0, r.y1 - r.y0) * static_cast<float>(size);
}

void RegionRectFill(PaintCanvas& c, int size, BodyRegion region, glm::vec2 f0, glm::vec2 f1, const Color& col,
                    bool from_front = false) {
    glm::vec2 a = At(size, region, f0, from_front), b = At(size, region, f1, from_front);
    // Mirroring swaps the left and right corners on the right flank, so the corners are sorted
    // again before filling.
    c.FillRect(glm::min(a, b), glm::max(a, b), col);
}

// Advances the caller's state, so each draw shifts the ones after it: adding a call in the middle
// of a painter changes everything drawn later. The low 8 bits are dropped because they are the
// least random in this kind of generator.
uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
float NextUnit(uint32_t& state) {
    // Sixteen bits over 65535, so both 0 and 1 can come up.
    return static_cast<float>(Next(state) & 0xffffu) / 65535.f;
}

void Stripes(PaintCanvas& c, int size) {
    const Color dark(0.08f, 0.08f, 0.1f, 1.f);
    for (BodyRegion r : kLids) {
        // The two bands mirror each other about the centre line at 0.5, with a gap of 0.08 between
        // them.
        RegionRectFill(c, size, r, {0.36f, 0.f}, {0.46f, 1.f}, dark);
        RegionRectFill(c, size, r, {0.54f, 0.f}, {0.64f, 1.f}, dark);
    }
    for (BodyRegion r : {BodyRegion::Front, BodyRegion::Rear}) {
        RegionRectFill(c, size, r, {0.36f, 0.f}, {0.46f, 1.f}, dark);
        RegionRectFill(c, size, r, {0.54f, 0.f}, {0.64f, 1.f}, dark);
    }
    for (BodyRegion r : kSides) {
        // These run the full length of the flank, so mirroring would change nothing and is left
        // out.
        RegionRectFill(c, size, r, {0.f, 0.74f}, {1.f, 0.79f}, dark);
        RegionRectFill(c, size, r, {0.f, 0.81f}, {1.f, 0.83f}, dark);
    }
}

// Returns an outline of 2 + 3 * tongues points, 17 for five tongues. `along` and `across` should
// be unit vectors at right angles, since length and width are applied to them directly.
std::vector<glm::vec2> FlameShape(glm::vec2 base, glm::vec2 along, glm::vec2 across, float length,
                                  float width, int tongues, uint32_t seed) {
    // From a wide base the tongues lick backwards along `along`.
    std::vector<glm::vec2> pts;
    pts.push_back(base - across * width * 0.5f);
    uint32_t st = seed;
    for (int k = 0; k < tongues; ++k) {
        float t0 = static_cast<float>(k) / tongues, t1 = static_cast<float>(k + 1) / tongues;
        // A random share from 0.55 to 1 of the length, cut towards the sides of the base. The
        // first of five tongues has t0 + t1 = 0.2 and keeps a factor of 0.6, while the middle one
        // keeps all of it. With length 100 and a draw of 0.5 the first reaches 46.5.
        float reach = length * (0.55f + 0.45f * NextUnit(st)) * (1.f - 0.5f * std::abs(t0 + t1 - 1.f));
        float mid = (t0 + t1) * 0.5f;
        // Each tongue is a valley, a tip and a valley. The tip sits 0.06 of the width off the
        // middle, which gives the flame its lean, and the valleys stay at about a third of the
        // reach so that the tongues join in one body.
        pts.push_back(base + across * width * (t0 - 0.5f) + along * reach * 0.35f);
        pts.push_back(base + across * width * (mid - 0.5f + 0.06f) + along * reach);
        pts.push_back(base + across * width * (t1 - 0.5f) + along * reach * 0.3f);
    }
    pts.push_back(base + across * width * 0.5f);
    return pts;
}

void Flames(PaintCanvas& c, int size) {
    const Color outer(0.95f, 0.25f, 0.05f, 1.f), inner(1.f, 0.75f, 0.1f, 1.f);
    for (BodyRegion r : kSides) {
        const glm::vec2 rs = RegionSize(size, r);
        // Flames trail to the rear, which is +x on the left flank and -x on the right.
        const float dir = r == BodyRegion::LeftSide ? 1.f : -1.f;
        glm::vec2 base = At(size, r, {0.02f, 0.6f}, true);
        // Both flanks use the same seeds, so they get matching flames. The yellow shape is shorter
        // and narrower and goes on second, leaving orange around it.
        c.FillPolygon(FlameShape(base, {dir, 0.f}, {0.f, 1.f}, rs.x * 0.6f, rs.y * 0.55f, 5, 11u), outer);
        c.FillPolygon(FlameShape(base, {dir, 0.f}, {0.f, 1.f}, rs.x * 0.42f, rs.y * 0.36f, 4, 23u), inner);
    }
    const glm::vec2 hs = RegionSize(size, BodyRegion::Hood);
    glm::vec2 base = At(size, BodyRegion::Hood, {0.5f, 0.f});
    c.FillPolygon(FlameShape(base, {0.f, 1.f}, {1.f, 0.f}, hs.y * 0.9f, hs.x * 0.9f, 6, 5u), outer);
    c.FillPolygon(FlameShape(base, {0.f, 1.f}, {1.f, 0.f}, hs.y * 0.6f, hs.x * 0.6f, 5, 9u), inner);
    // The nose is plain orange, so the hood's flames seem to grow out of it.
    RegionRectFill(c, size, BodyRegion::Front, {0.f, 0.f}, {1.f, 1.f}, outer);
}

// Ignores the regions and covers the whole atlas, so the pattern does not follow the car's panels.
void Camouflage(PaintCanvas& c, int size) {
    const Color tones[4] = {{0.55f, 0.58f, 0.4f, 1.f},
                            {0.3f, 0.38f, 0.22f, 1.f},
                            {0.45f, 0.35f, 0.22f, 1.f},
                            {0.15f, 0.17f, 0.12f, 1.f}};
    c.Fill(tones[0]);
    uint32_t st = 1234567u;
    const float s = static_cast<float>(size);
    for (int layer = 1; layer < 4; ++layer)
        for (int k = 0; k < 70; ++k) {
            glm::vec2 center(NextUnit(st) * s, NextUnit(st) * s);
            // Dividing by the layer makes later tones finer: in a 1024 pixel texture the first
            // layer's blots measure about 41 to 90 pixels and the third's about 14 to 30. The
            // small dark ones therefore lie on top of the large ones.
            float r = s * (0.025f + 0.03f * NextUnit(st)) / static_cast<float>(layer) * 1.6f;
            for (int b = 0; b < 4; ++b) {
                // Four circles are scattered up to r sideways but 0.6 r up or down, so a blot
                // comes out wider than it is tall.
                glm::vec2 off((NextUnit(st) - 0.5f) * r * 2.f, (NextUnit(st) - 0.5f) * r * 1.2f);
                c.FillCircle(center + off, r * (0.6f + 0.5f * NextUnit(st)), tones[layer]);
            }
        }
}

void Checks(PaintCanvas& c, int size) {
    const Color dark(0.05f, 0.05f, 0.05f, 1.f);
    for (BodyRegion r : kSides) {
        const glm::vec2 rs = RegionSize(size, r);
        const int cols = 40;
        // The width of a column also serves as the row height, in pixels, which keeps the checks
        // square whatever the region's shape.
        const float cell = rs.x / cols;
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < cols; ++k)
                if ((k + row) % 2 == 0) {
                    // Only the first row is placed by fraction; the second is added in pixels so
                    // that it meets the first exactly.
                    glm::vec2 a =
                        At(size, r, {static_cast<float>(k) / cols, 0.62f}) + glm::vec2(0.f, row * cell);
                    c.FillRect(a, a + glm::vec2(cell), dark);
                }
    }
    for (BodyRegion r : kLids) {
        const glm::vec2 rs = RegionSize(size, r);
        const int cols = 10;
        // Fewer and larger checks than on the flanks, in three rows that start at each panel's
        // front edge.
        const float cell = rs.x / cols;
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < cols; ++k)
                if ((k + row) % 2 == 0) {
                    glm::vec2 a =
                        At(size, r, {static_cast<float>(k) / cols, 0.f}) + glm::vec2(0.f, row * cell);
                    c.FillRect(a, a + glm::vec2(cell), dark);
                }
    }
}

void Roundel(PaintCanvas& c, glm::vec2 center, float radius, const std::string& number) {
    // The black disc is 8 percent larger than the white one drawn over it, and what is left forms
    // the rim.
    c.FillCircle(center, radius * 1.08f, Color(0.05f, 0.05f, 0.05f, 1.f));
    c.FillCircle(center, radius, colors::kWhite);
    c.Text(number, center, radius * 1.05f, radius * 0.2f, Color(0.05f, 0.05f, 0.05f, 1.f));
}

void RaceNumber(PaintCanvas& c, int size) {
    const Color blue(0.1f, 0.25f, 0.75f, 1.f);
    for (BodyRegion r : kSides) {
        // The band is painted first because the roundel, from about 0.36 to 0.80 of the height,
        // has to cover it.
        RegionRectFill(c, size, r, {0.f, 0.45f}, {1.f, 0.5f}, blue);
        const glm::vec2 rs = RegionSize(size, r);
        // Only the centre is mirrored, not the digits, so the number has the same place from the
        // front on both flanks and is drawn the same way round.
        Roundel(c, At(size, r, {0.46f, 0.58f}, true), rs.y * 0.2f, "27");
    }
    const glm::vec2 hs = RegionSize(size, BodyRegion::Hood);
    Roundel(c, At(size, BodyRegion::Hood, {0.5f, 0.55f}), hs.x * 0.28f, "27");
    const glm::vec2 roof = RegionSize(size, BodyRegion::Roof);
    Roundel(c, At(size, BodyRegion::Roof, {0.5f, 0.5f}), roof.x * 0.3f, "27");
}

void Zigzag(PaintCanvas& c, int size) {
    const Color col(0.55f, 0.05f, 0.6f, 1.f);
    for (BodyRegion r : kSides) {
        std::vector<glm::vec2> top, bottom;
        // Seventeen points, with even ones at 0.5 and odd ones at 0.62. As 16 is even, the line
        // reads the same from both ends and needs no mirroring.
        for (int k = 0; k <= 16; ++k) {
            float x = static_cast<float>(k) / 16.f;
            float up = (k % 2 == 0) ? 0.5f : 0.62f;
            top.push_back(At(size, r, {x, up}));
            bottom.push_back(At(size, r, {x, up + 0.12f}));
        }
        std::vector<glm::vec2> band = top;
        // The lower edge is added backwards, so the outline goes along the top and returns along
        // the bottom. In forward order the polygon would cross itself.
        band.insert(band.end(), bottom.rbegin(), bottom.rend());
        c.FillPolygon(band, col);
    }
    for (BodyRegion r : kLids)
        for (int k = 0; k < 3; ++k) {
            float y = 0.15f + 0.25f * k;
            // A chevron with its tip at y, pointing to the front, and arms ending 0.12 further
            // back; it is 0.08 thick. The three tips lie at 0.15, 0.4 and 0.65, so the last one
            // ends at 0.85.
            std::vector<glm::vec2> chevron = {At(size, r, {0.1f, y + 0.12f}), At(size, r, {0.5f, y}),
                                              At(size, r, {0.9f, y + 0.12f}), At(size, r, {0.9f, y + 0.2f}),
                                              At(size, r, {0.5f, y + 0.08f}), At(size, r, {0.1f, y + 0.2f})};
            c.FillPolygon(chevron, col);
        }
}

void Fade(PaintCanvas& c, int size) {
    const Color dark(0.12f, 0.12f, 0.16f, 1.f);
    for (BodyRegion r : kSides) {
        // Taken without mirroring, so a is already the upper left corner; the flanks differ by
        // swapping the two colours instead.
        glm::vec2 a = At(size, r, {0.f, 0.f}), b = At(size, r, {1.f, 1.f});
        // Dark at the rear, clear towards the front.
        if (r == BodyRegion::LeftSide)
            c.GradientRect(a, b, Color(1.f, 1.f, 1.f, 0.f), dark, false);
        else
            c.GradientRect(a, b, dark, Color(1.f, 1.f, 1.f, 0.f), false);
    }
    for (BodyRegion r : kLids) {
        glm::vec2 a = At(size, r, {0.f, 0.f}), b = At(size, r, {1.f, 1.f});
        // Each panel runs the whole fade by itself, from clear at its front edge to dark at its
        // rear edge.
        c.GradientRect(a, b, Color(1.f, 1.f, 1.f, 0.f), dark, true);
    }
    RegionRectFill(c, size, BodyRegion::Rear, {0.f, 0.f}, {1.f, 1.f}, dark);
}

void Sponsor(PaintCanvas& c, int size) {
    const Color red(0.85f, 0.1f, 0.1f, 1.f), black(0.05f, 0.05f, 0.05f, 1.f), yellow(1.f, 0.85f, 0.1f, 1.f);
    for (BodyRegion r : kSides) {
        const glm::vec2 rs = RegionSize(size, r);
        glm::vec2 a = At(size, r, {0.3f, 0.5f}, true), b = At(size, r, {0.62f, 0.68f}, true);
        // On the right flank 0.3 to 0.62 becomes 0.7 to 0.38, so the corners need sorting. Their
        // midpoint is the same in either order, and the text can use it directly.
        c.FillRoundRect(glm::min(a, b), glm::max(a, b), rs.y * 0.03f, black);
        c.Text("TORQUE", (a + b) * 0.5f, rs.y * 0.1f, rs.y * 0.025f, yellow);
        glm::vec2 d = At(size, r, {0.7f, 0.52f}, true), e = At(size, r, {0.85f, 0.64f}, true);
        c.FillRoundRect(glm::min(d, e), glm::max(d, e), rs.y * 0.02f, red);
        c.Text("N2O", (d + e) * 0.5f, rs.y * 0.07f, rs.y * 0.02f, colors::kWhite);
        glm::vec2 f = At(size, r, {0.05f, 0.56f}, true), g = At(size, r, {0.2f, 0.66f}, true);
        c.FillRect(glm::min(f, g), glm::max(f, g), yellow);
        c.Text("GRIP", (f + g) * 0.5f, rs.y * 0.055f, rs.y * 0.018f, black);
    }
    const glm::vec2 hs = RegionSize(size, BodyRegion::Hood);
    // The hood is never mirrored, so these corners are in order as they stand.
    glm::vec2 a = At(size, BodyRegion::Hood, {0.15f, 0.35f}), b = At(size, BodyRegion::Hood, {0.85f, 0.65f});
    c.FillRoundRect(a, b, hs.x * 0.05f, red);
    c.Text("STREET", (a + b) * 0.5f, hs.x * 0.1f, hs.x * 0.025f, colors::kWhite);
}

void Lightning(PaintCanvas& c, int size) {
    const Color col(1.f, 0.8f, 0.05f, 1.f), edge(0.1f, 0.1f, 0.1f, 1.f);
    for (BodyRegion r : kSides) {
        // Every point is mirrored, so the bolt has its blunt end at the front on both flanks.
        std::vector<glm::vec2> bolt = {At(size, r, {0.08f, 0.5f}, true),  At(size, r, {0.5f, 0.55f}, true),
                                       At(size, r, {0.46f, 0.62f}, true), At(size, r, {0.95f, 0.58f}, true),
                                       At(size, r, {0.52f, 0.7f}, true),  At(size, r, {0.56f, 0.63f}, true),
                                       At(size, r, {0.1f, 0.58f}, true)};
        // The outline goes on first: the fill then covers its inner part and leaves a dark edge
        // outside the bolt.
        c.StrokePolyline(bolt, RegionSize(size, r).y * 0.02f, edge, true);
        c.FillPolygon(bolt, col);
    }
    std::vector<glm::vec2> hood = {
        At(size, BodyRegion::Hood, {0.55f, 0.f}), At(size, BodyRegion::Hood, {0.35f, 0.55f}),
        At(size, BodyRegion::Hood, {0.5f, 0.5f}), At(size, BodyRegion::Hood, {0.4f, 1.f}),
        At(size, BodyRegion::Hood, {0.7f, 0.4f}), At(size, BodyRegion::Hood, {0.55f, 0.45f}),
        At(size, BodyRegion::Hood, {0.7f, 0.f})};
    c.FillPolygon(hood, col);
}

}  // namespace

// The order must match the cases in MakeLivery. An index out of range gives the nearest end, so -1
// is "Plain".
const char* LiveryName(int index) {
    static const char* names[kLiveryCount] = {"Plain",      "Stripes", "Flames", "Camouflage", "Checks",
                                              "RaceNumber", "Zigzag",  "Fade",   "Sponsor",    "Lightning"};
    return names[std::clamp(index, 0, kLiveryCount - 1)];
}

// `size` is the side of the square in pixels. A new livery needs a name, a case here and a higher
// kLiveryCount.
Texture MakeLivery(int index, int size) {
    index = std::clamp(index, 0, kLiveryCount - 1);
    PaintCanvas c(size, size, colors::kWhite);
    switch (index) {
        case 1:
            Stripes(c, size);
            break;
        case 2:
            Flames(c, size);
            break;
        case 3:
            Camouflage(c, size);
            break;
        case 4:
            Checks(c, size);
            break;
        case 5:
            RaceNumber(c, size);
            break;
        case 6:
            Zigzag(c, size);
            break;
        case 7:
            Fade(c, size);
            break;
        case 8:
            Sponsor(c, size);
            break;
        case 9:
            Lightning(c, size);
            break;
        // Index 0 lands here and stays white, as would a livery that has a name but no case.
        default:
            break;
    }
    Texture t = c.ToTexture(std::string("Livery/") + LiveryName(index));
    t.wrapMode = WrapMode::Clamp;
    return t;
}

}  // namespace ts
