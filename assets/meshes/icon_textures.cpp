/*
 * Draws the garage menu's pictograms from simple shapes and builds the labelled category tiles
 * around them. An index ties everything together: it picks the shape in DrawIcon and the name in
 * kNames, so the two must keep the same order. DrawIcon works in fractions of a square, which lets
 * MakeIcon fill a whole canvas with it and MakeCategoryPicture place it smaller within a tile. The
 * public functions that take an index clamp it, so a bad index gives the first or last icon.
 */
#include "assets/meshes/icon_textures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "assets/meshes/paint_canvas.h"

namespace ts {

namespace {

// Holes are cut with the erase calls instead of being painted in a second colour, so an icon is
// carried entirely by its alpha. MakeCategoryPicture relies on this when it reads nothing but
// alpha.
constexpr Color kInk = colors::kWhite;

// Draws icon `index` into the square [origin, origin + size).
void DrawIcon(PaintCanvas& c, int index, glm::vec2 o, float s) {
    // Maps icon fractions to pixels, with y growing downwards. Widths and radii do not pass
    // through P and have to be multiplied by s separately, or they would not follow the icon's
    // size.
    auto P = [&](float x, float y) { return o + glm::vec2(x, y) * s; };
    const float line = s * 0.07f;
    // A car seen from the side, where y is the height of the hood line: the roof is 0.16 above it
    // and the sill 0.18 below. Callers shift y to make room for the part they show.
    auto car_side = [&](float y) {
        c.FillPolygon({P(0.08f, y + 0.18f), P(0.08f, y + 0.02f), P(0.3f, y), P(0.4f, y - 0.16f),
                       P(0.68f, y - 0.16f), P(0.8f, y), P(0.92f, y + 0.03f), P(0.92f, y + 0.18f)},
                      kInk);
        // Each wheel arch is cut wider than its wheel, 0.1 against 0.075, and before the wheel is
        // filled. The clear ring left between them, 3.2 pixels in a 128 pixel icon, is what
        // separates white wheel from white body.
        c.EraseCircle(P(0.27f, y + 0.2f), s * 0.1f);
        c.EraseCircle(P(0.74f, y + 0.2f), s * 0.1f);
        c.FillCircle(P(0.27f, y + 0.2f), s * 0.075f, kInk);
        c.FillCircle(P(0.74f, y + 0.2f), s * 0.075f, kInk);
    };
    switch (index) {
        case 0:  // bumper: a car's face with its bar picked out
            c.FillRoundRect(P(0.15f, 0.25f), P(0.85f, 0.62f), s * 0.08f, kInk);
            c.EraseCircle(P(0.3f, 0.42f), s * 0.06f);
            c.EraseCircle(P(0.7f, 0.42f), s * 0.06f);
            c.FillRoundRect(P(0.08f, 0.68f), P(0.92f, 0.8f), s * 0.05f, kInk);
            break;
        case 1:  // skirt
            car_side(0.5f);
            // The wheels end at 0.5 + 0.275 = 0.775, so this bar at 0.8 stays clear of them.
            c.FillRoundRect(P(0.3f, 0.8f), P(0.7f, 0.86f), s * 0.02f, kInk);
            break;
        case 2:  // hood with a scoop
            c.FillPolygon({P(0.12f, 0.8f), P(0.2f, 0.35f), P(0.8f, 0.35f), P(0.88f, 0.8f)}, kInk);
            c.ErasePolygon({P(0.4f, 0.45f), P(0.6f, 0.45f), P(0.62f, 0.58f), P(0.38f, 0.58f)});
            break;
        case 3:  // roof with a rack
            // Lowered to 0.58, which puts the roof at 0.42, just under the rack's legs that end at
            // 0.4.
            car_side(0.58f);
            c.StrokeLine(P(0.36f, 0.3f), P(0.72f, 0.3f), line, kInk);
            c.StrokeLine(P(0.42f, 0.3f), P(0.42f, 0.4f), line * 0.8f, kInk);
            c.StrokeLine(P(0.66f, 0.3f), P(0.66f, 0.4f), line * 0.8f, kInk);
            break;
        case 4:  // spoiler
            c.FillPolygon({P(0.08f, 0.3f), P(0.92f, 0.26f), P(0.92f, 0.38f), P(0.08f, 0.42f)}, kInk);
            c.FillRect(P(0.3f, 0.4f), P(0.38f, 0.75f), kInk);
            c.FillRect(P(0.62f, 0.39f), P(0.7f, 0.75f), kInk);
            c.FillRoundRect(P(0.12f, 0.74f), P(0.88f, 0.82f), s * 0.03f, kInk);
            break;
        case 5: {  // wheel
            c.FillRing(P(0.5f, 0.5f), s * 0.36f, s * 0.12f, kInk);
            c.FillCircle(P(0.5f, 0.5f), s * 0.08f, kInk);
            for (int k = 0; k < 5; ++k) {
                // With y pointing down, taking off a quarter turn makes the first spoke point
                // straight up; the rest follow every 72 degrees.
                float a = glm::two_pi<float>() * k / 5.f - glm::half_pi<float>();
                c.StrokeLine(P(0.5f, 0.5f), P(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a)), line,
                             kInk);
            }
            break;
        }
        case 6:  // paint: a spray can
            c.FillRoundRect(P(0.32f, 0.3f), P(0.68f, 0.88f), s * 0.06f, kInk);
            c.FillRect(P(0.44f, 0.18f), P(0.56f, 0.3f), kInk);
            for (int k = 0; k < 3; ++k)
                c.FillCircle(P(0.72f + 0.06f * k, 0.14f + 0.05f * (k % 2)), s * 0.025f, kInk);
            c.ErasePolygon({P(0.38f, 0.5f), P(0.62f, 0.5f), P(0.62f, 0.6f), P(0.38f, 0.6f)});
            break;
        case 7:  // engine block
            c.FillRoundRect(P(0.18f, 0.38f), P(0.82f, 0.8f), s * 0.04f, kInk);
            for (int k = 0; k < 3; ++k)
                c.FillRect(P(0.25f + 0.18f * k, 0.22f), P(0.37f + 0.18f * k, 0.36f), kInk);
            c.FillRect(P(0.06f, 0.5f), P(0.18f, 0.62f), kInk);
            c.FillRect(P(0.82f, 0.5f), P(0.94f, 0.62f), kInk);
            break;
        case 8: {  // turbo: a snail housing with blades
            c.FillRing(P(0.5f, 0.52f), s * 0.3f, s * 0.1f, kInk);
            c.FillRect(P(0.5f, 0.12f), P(0.92f, 0.3f), kInk);
            for (int k = 0; k < 6; ++k) {
                float a = glm::two_pi<float>() * k / 6.f;
                c.StrokeLine(P(0.5f, 0.52f),
                             P(0.5f + 0.2f * std::cos(a + 0.5f), 0.52f + 0.2f * std::sin(a + 0.5f)),
                             line * 0.8f, kInk);
            }
            break;
        }
        case 9:  // brake: disc and caliper
            c.FillRing(P(0.46f, 0.54f), s * 0.3f, s * 0.1f, kInk);
            c.FillCircle(P(0.46f, 0.54f), s * 0.1f, kInk);
            c.FillRoundRect(P(0.7f, 0.2f), P(0.88f, 0.6f), s * 0.05f, kInk);
            break;
        case 10:  // clutch: plate with springs
            c.FillCircle(P(0.5f, 0.5f), s * 0.38f, kInk);
            // Cuts the disc down to a rim, so the hub and springs must be drawn after it. The
            // springs reach from 0.15 to 0.23 and so float between the hub at 0.11 and the rim at
            // 0.26.
            c.EraseCircle(P(0.5f, 0.5f), s * 0.26f);
            c.FillCircle(P(0.5f, 0.5f), s * 0.11f, kInk);
            for (int k = 0; k < 6; ++k) {
                float a = glm::two_pi<float>() * k / 6.f;
                c.FillCircle(P(0.5f + 0.19f * std::cos(a), 0.5f + 0.19f * std::sin(a)), s * 0.04f, kInk);
            }
            break;
        case 11:  // N2O bottle
            c.FillRoundRect(P(0.36f, 0.22f), P(0.64f, 0.9f), s * 0.12f, kInk);
            c.FillRect(P(0.45f, 0.1f), P(0.55f, 0.22f), kInk);
            // The lettering is white like the bottle, so a clear band has to be cut first for it
            // to show.
            c.ErasePolygon({P(0.36f, 0.48f), P(0.64f, 0.48f), P(0.64f, 0.66f), P(0.36f, 0.66f)});
            c.Text("N2O", P(0.5f, 0.57f), s * 0.12f, s * 0.03f, kInk);
            break;
        case 12: {  // suspension: a coil between two plates
            c.FillRect(P(0.25f, 0.1f), P(0.75f, 0.18f), kInk);
            c.FillRect(P(0.25f, 0.82f), P(0.75f, 0.9f), kInk);
            std::vector<glm::vec2> coil;
            // Nine points swing between left and right while going down from 0.2 to 0.8. The ends
            // stop 0.02 short of the plates, which the thickness of the stroke covers.
            for (int k = 0; k <= 8; ++k) coil.push_back(P(k % 2 ? 0.72f : 0.28f, 0.2f + 0.6f * k / 8.f));
            c.StrokePolyline(coil, line, kInk);
            break;
        }
        case 13:  // livery: a brush
            c.StrokeLine(P(0.2f, 0.85f), P(0.62f, 0.38f), s * 0.09f, kInk);
            c.FillPolygon({P(0.58f, 0.3f), P(0.82f, 0.1f), P(0.9f, 0.18f), P(0.7f, 0.42f)}, kInk);
            break;
        case 14:  // back
            c.FillPolygon({P(0.15f, 0.5f), P(0.5f, 0.18f), P(0.5f, 0.38f), P(0.85f, 0.38f), P(0.85f, 0.62f),
                           P(0.5f, 0.62f), P(0.5f, 0.82f)},
                          kInk);
            break;
        case 15:  // buy
            c.FillRing(P(0.5f, 0.5f), s * 0.38f, s * 0.08f, kInk);
            c.Text("$", P(0.5f, 0.5f), s * 0.42f, s * 0.08f, kInk);
            break;
        // Index 16, the lock, has no case of its own and is drawn by the default branch.
        case 17:  // rear bumper: tail lamps and exhausts
            c.FillRoundRect(P(0.15f, 0.25f), P(0.85f, 0.62f), s * 0.08f, kInk);
            c.ErasePolygon({P(0.2f, 0.36f), P(0.36f, 0.36f), P(0.36f, 0.46f), P(0.2f, 0.46f)});
            c.ErasePolygon({P(0.64f, 0.36f), P(0.8f, 0.36f), P(0.8f, 0.46f), P(0.64f, 0.46f)});
            c.FillRoundRect(P(0.08f, 0.66f), P(0.92f, 0.76f), s * 0.05f, kInk);
            c.FillRing(P(0.3f, 0.85f), s * 0.05f, s * 0.03f, kInk);
            c.FillRing(P(0.7f, 0.85f), s * 0.05f, s * 0.03f, kInk);
            break;
        case 18: {  // race: a chequered flag on its pole
            c.FillRect(P(0.16f, 0.1f), P(0.23f, 0.92f), kInk);
            // Four rows of 0.09 and five columns of 0.13 end at y = 0.5 and x = 0.88. The border
            // lines below repeat those ends as plain numbers, so a change of n or of a cell size
            // must be carried over to them.
            const int n = 4;
            for (int row = 0; row < n; ++row)
                for (int col = 0; col < n + 1; ++col)
                    if ((row + col) % 2 == 0)
                        c.FillRect(P(0.23f + col * 0.13f, 0.14f + row * 0.09f),
                                   P(0.23f + (col + 1) * 0.13f, 0.14f + (row + 1) * 0.09f), kInk);
            // The borders close off the empty squares along the flag's edge, which would otherwise
            // have no outline.
            c.StrokeLine(P(0.23f, 0.14f), P(0.88f, 0.14f), line * 0.5f, kInk);
            c.StrokeLine(P(0.23f, 0.5f), P(0.88f, 0.5f), line * 0.5f, kInk);
            c.StrokeLine(P(0.88f, 0.14f), P(0.88f, 0.5f), line * 0.5f, kInk);
            break;
        }
        case 19:  // guide arrow, pointing up the screen
            c.FillPolygon({P(0.5f, 0.08f), P(0.88f, 0.5f), P(0.63f, 0.5f), P(0.63f, 0.9f), P(0.37f, 0.9f),
                           P(0.37f, 0.5f), P(0.12f, 0.5f)},
                          kInk);
            break;
        case 20:  // steering wheel: rim, hub, three spokes and a mark at twelve o'clock
            c.FillRing(P(0.5f, 0.5f), s * 0.4f, s * 0.09f, kInk);
            c.FillCircle(P(0.5f, 0.5f), s * 0.1f, kInk);
            // One line through the hub makes the left and right spokes; the third runs down from
            // the centre.
            c.StrokeLine(P(0.14f, 0.5f), P(0.86f, 0.5f), s * 0.07f, kInk);
            c.StrokeLine(P(0.5f, 0.5f), P(0.5f, 0.86f), s * 0.07f, kInk);
            c.FillRect(P(0.46f, 0.04f), P(0.54f, 0.2f), kInk);
            break;
        // Also catches an index that has a name but no case yet, so a forgotten drawing shows up
        // as a lock.
        default:  // lock
            c.FillRoundRect(P(0.22f, 0.45f), P(0.78f, 0.88f), s * 0.06f, kInk);
            c.FillRing(P(0.5f, 0.42f), s * 0.18f, s * 0.08f, kInk);
            // The keyhole comes last because the ring's lower part runs through the same place and
            // would fill it in again.
            c.EraseCircle(P(0.5f, 0.62f), s * 0.06f);
            c.ErasePolygon({P(0.47f, 0.62f), P(0.53f, 0.62f), P(0.54f, 0.78f), P(0.46f, 0.78f)});
            break;
    }
}

// The position here is the case number in DrawIcon. The assertion below catches a missing or extra
// name, but not two that are swapped.
const char* const kNames[] = {"Bumper",     "Skirt",  "Hood",         "Roof",  "Spoiler", "Wheel",
                              "Paint",      "Engine", "Turbo",        "Brake", "Clutch",  "N2O",
                              "Suspension", "Livery", "Back",         "Buy",   "Lock",    "RearBumper",
                              "Race",       "Arrow",  "SteeringWheel"};
static_assert(std::size(kNames) == kIconCount, "one name per icon");

}  // namespace

// Clamping means the -1 that IconIndex returns for an unknown name gives "Bumper" here, so callers
// that care must test for -1 first.
const char* IconName(int index) {
    return kNames[std::clamp(index, 0, kIconCount - 1)];
}

// Compares whole names with case, so "bumper" is not found. The name must not be null.
int IconIndex(const char* name) {
    for (int i = 0; i < kIconCount; ++i)
        if (std::strcmp(kNames[i], name) == 0) return i;
    return -1;
}

Texture MakeIcon(int index) {
    index = std::clamp(index, 0, kIconCount - 1);
    // White with zero alpha: filtering between the shape and its surroundings then mixes white
    // with white and gives no dark fringe.
    PaintCanvas c(kIconPixels, kIconPixels, Color(1.f, 1.f, 1.f, 0.f));
    DrawIcon(c, index, {0.f, 0.f}, static_cast<float>(kIconPixels));
    Texture t = c.ToTexture(std::string("Icon/") + IconName(index));
    t.wrapMode = WrapMode::Clamp;
    return t;
}

Texture MakeCategoryPicture(int index) {
    index = std::clamp(index, 0, kIconCount - 1);
    const float s = kCategoryPixels;
    PaintCanvas c(kCategoryPixels, kCategoryPixels, colors::kClear);
    // Spreads the icons over one turn, and the three phase shifts keep the channels from rising
    // together. Index 0 gives about (0.25, 0.66, 0.79). Red stays within 0.25 to 0.75, green 0.3
    // to 0.7 and blue 0.45 to 0.9.
    const float hue = static_cast<float>(index) / kIconCount;
    const Color top(0.25f + 0.5f * std::abs(std::sin(hue * 6.28f)),
                    0.3f + 0.4f * std::abs(std::sin(hue * 6.28f + 2.f)),
                    0.45f + 0.45f * std::abs(std::sin(hue * 6.28f + 4.f)), 1.f);
    const Color bottom(top.r * 0.35f, top.g * 0.35f, top.b * 0.35f, 1.f);
    PaintCanvas tile(kCategoryPixels, kCategoryPixels, colors::kClear);
    tile.GradientRect({0, 0}, {s, s}, top, bottom, true);
    // This white shape serves as a mask: its alpha holds the rounded corners, and the loop below
    // replaces its colour with the gradient.
    c.FillRoundRect({4, 4}, {s - 4, s - 4}, 28, colors::kWhite);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Read before the Blend on the same pixel changes it, which is why canvas and mask can
            // be one and the same.
            Color mask = c.At(x, y);
            Color t = tile.At(x, y);
            c.Blend(x, y, Color(glm::vec3(t), 1.f), mask.a);
        }
    // The icon needs a canvas of its own, since its erase calls would otherwise punch holes
    // through the coloured tile.
    PaintCanvas icon(kCategoryPixels, kCategoryPixels, colors::kClear);
    // The icon covers 51 to 205 across and 26 to 179 down, which leaves the bottom for the label
    // at about 215.
    DrawIcon(icon, index, {s * 0.2f, s * 0.1f}, s * 0.6f);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float a = icon.At(x, y).a;
            // The shadow falls 3 right and 4 down, on a pixel this loop has yet to visit. White
            // therefore lands after any shadow on the same pixel, and one pass is enough. A loop
            // running upwards would put shadow over the icon.
            c.Blend(x + 3, y + 4, Color(0.f, 0.f, 0.f, 0.35f), a);
            c.Blend(x, y, colors::kWhite, a);
        }
    c.Text(IconName(index), {s * 0.5f, s * 0.84f}, s * 0.09f, s * 0.022f, colors::kWhite);
    Texture t = c.ToTexture(std::string("Category/") + IconName(index));
    t.wrapMode = WrapMode::Clamp;
    return t;
}

}  // namespace ts
