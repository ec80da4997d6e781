/*
 * Paints each plate and banner from fixed layouts, with the index choosing the design. Both
 * painters take the same path: clamp the index, start from a clear canvas, lay shapes from back to
 * front, then turn the canvas into a texture named after the same index. Later shapes cover
 * earlier ones, so the order of the draw calls is part of each design. Coordinates are pixels with
 * y growing downwards from the top edge.
 */
#include "assets/meshes/plate_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/meshes/paint_canvas.h"

namespace ts {

namespace {

constexpr Color kInk(0.06f, 0.06f, 0.07f, 1.f);

}  // namespace

const char* PlateName(int index) {
    static const char* names[kPlateCount] = {"Euro", "Classic", "State", "Yellow", "Racing"};
    return names[std::clamp(index, 0, kPlateCount - 1)];
}

Texture MakePlate(int index) {
    // Clamped here as well as in PlateName, because the switch needs it too: 9 paints and names
    // Racing, -1 paints and names Euro.
    index = std::clamp(index, 0, kPlateCount - 1);
    const float w = kPlatePixelsX, h = kPlatePixelsY;
    PaintCanvas c(kPlatePixelsX, kPlatePixelsY, colors::kClear);
    switch (index) {
        case 0:
            c.FillRoundRect({1, 1}, {w - 1, h - 1}, 10, kInk);
            // Borders are made by painting a smaller shape over a larger one: ink from 1 and white
            // from 5 leave a rim 4 pixels wide.
            c.FillRoundRect({5, 5}, {w - 5, h - 5}, 7, Color(0.97f, 0.97f, 0.95f, 1.f));
            c.FillRoundRect({5, 5}, {62, h - 5}, 7, Color(0.1f, 0.25f, 0.7f, 1.f));
            for (int k = 0; k < 12; ++k) {
                // Twelve dots 30 degrees apart around (33, 40). With k = 3 the angle is 90 degrees
                // and the dot lands at (33, 57), below the centre because y grows downwards.
                float a = 6.2831853f * k / 12.f;
                c.FillCircle({33.f + 17.f * std::cos(a), 40.f + 17.f * std::sin(a)}, 3.f,
                             Color(1.f, 0.85f, 0.1f, 1.f));
            }
            c.Text("TS", {33.f, 90.f}, 20.f, 3.5f, colors::kWhite);
            break;
        case 1:
            c.FillRoundRect({1, 1}, {w - 1, h - 1}, 8, Color(0.05f, 0.05f, 0.05f, 1.f));
            // This light shape and the dark one after it leave a 4 pixel line, from 8 to 12 pixels
            // in from the edge.
            c.FillRoundRect({8, 8}, {w - 8, h - 8}, 6, Color(0.85f, 0.85f, 0.85f, 1.f));
            c.FillRoundRect({12, 12}, {w - 12, h - 12}, 4, Color(0.05f, 0.05f, 0.05f, 1.f));
            break;
        case 2:
            c.FillRoundRect({1, 1}, {w - 1, h - 1}, 14, Color(0.96f, 0.96f, 0.98f, 1.f));
            c.FillRect({1, 1}, {w - 1, 24}, Color(0.85f, 0.15f, 0.15f, 0.9f));
            c.Text("TORQUE STREET", {w * 0.5f, 13.f}, 14.f, 2.5f, colors::kWhite);
            c.FillRect({20, h - 14}, {w - 20, h - 9}, Color(0.15f, 0.3f, 0.7f, 1.f));
            c.StrokePolyline({{3, 3}, {w - 3, 3}, {w - 3, h - 3}, {3, h - 3}}, 3.f, kInk, true);
            break;
        case 3:
            c.FillRoundRect({1, 1}, {w - 1, h - 1}, 10, kInk);
            c.FillRoundRect({5, 5}, {w - 5, h - 5}, 7, Color(1.f, 0.82f, 0.05f, 1.f));
            break;
        default: {
            c.FillRoundRect({1, 1}, {w - 1, h - 1}, 10, Color(0.97f, 0.97f, 0.97f, 1.f));
            // 120 / 6 gives 20 pixel squares, so three columns cover x from 6 to 66 on the left
            // and 454 to 514 on the right.
            const float cell = h / 6.f;
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((row + col) % 2 == 0) {
                        c.FillRect({6 + col * cell, row * cell}, {6 + (col + 1) * cell, (row + 1) * cell},
                                   kInk);
                        // The same column counted from the right edge, which makes the two checker
                        // blocks mirror images.
                        c.FillRect({w - 6 - (col + 1) * cell, row * cell},
                                   {w - 6 - col * cell, (row + 1) * cell}, kInk);
                    }
            break;
        }
    }
    Texture t = c.ToTexture(std::string("Plate/") + PlateName(index));
    // Clamping keeps filtering at one edge from blending in pixels of the opposite edge.
    t.wrapMode = WrapMode::Clamp;
    return t;
}

const char* WindshieldDecalName(int index) {
    static const char* names[kWindshieldDecalCount] = {"Torque", "SunStrip", "Street",
                                                       "Logo",   "Turbo",    "Checker"};
    return names[std::clamp(index, 0, kWindshieldDecalCount - 1)];
}

// Nothing is drawn, so no canvas is needed; the size and wrap mode match those of the painted
// banners.
Texture MakeClearWindshield() {
    Texture t(kWindshieldPixelsX, kWindshieldPixelsY, colors::kClear);
    t.name = "Windshield/None";
    t.wrapMode = WrapMode::Clamp;
    return t;
}

Texture MakeWindshieldDecal(int index) {
    index = std::clamp(index, 0, kWindshieldDecalCount - 1);
    const float w = kWindshieldPixelsX;
    // 256 * 0.25 gives a band of 64 rows, which puts mid at (256, 32). Most sizes below are shares
    // of this band.
    const float band = kWindshieldPixelsY * kWindshieldBannerShare;
    PaintCanvas c(kWindshieldPixelsX, kWindshieldPixelsY, colors::kClear);
    const glm::vec2 mid(w * 0.5f, band * 0.5f);
    switch (index) {
        case 0:
            c.FillRect({0, 2}, {w, band - 2}, Color(0.05f, 0.05f, 0.08f, 0.92f));
            c.Text("TORQUE", mid, band * 0.55f, band * 0.11f, colors::kWhite);
            break;
        case 1:
            // Both colours have the same red, green and blue, so only the opacity changes, from
            // 0.9 to 0.
            c.GradientRect({0, 0}, {w, band * 1.4f}, Color(0.05f, 0.1f, 0.3f, 0.9f),
                           Color(0.05f, 0.1f, 0.3f, 0.f), true);
            break;
        case 2:
            c.FillRect({0, 2}, {w, band - 2}, Color(0.97f, 0.97f, 0.97f, 0.92f));
            c.Text("STREET RACING", mid, band * 0.45f, band * 0.09f, Color(0.85f, 0.1f, 0.1f, 1.f));
            break;
        case 3: {
            c.FillRect({0, band * 0.3f}, {w, band * 0.7f}, Color(0.05f, 0.05f, 0.05f, 0.85f));
            // The sign mirrors the wing about the middle: its inner edge is at x = 296 for 1 and x
            // = 216 for -1.
            for (float s : {-1.f, 1.f}) {
                std::vector<glm::vec2> wing = {{mid.x + s * 40.f, mid.y - 14.f},
                                               {mid.x + s * 150.f, mid.y - 22.f},
                                               {mid.x + s * 120.f, mid.y - 4.f},
                                               {mid.x + s * 40.f, mid.y + 8.f}};
                c.FillPolygon(wing, Color(0.9f, 0.75f, 0.2f, 1.f));
            }
            c.FillCircle(mid, band * 0.42f, Color(0.9f, 0.75f, 0.2f, 1.f));
            // A dark disc over the gold one leaves a ring: radii of about 26.9 and 21.8 make it 5
            // pixels wide.
            c.FillCircle(mid, band * 0.34f, Color(0.05f, 0.05f, 0.05f, 1.f));
            c.Text("TS", mid, band * 0.32f, band * 0.07f, Color(0.9f, 0.75f, 0.2f, 1.f));
            break;
        }
        case 4:
            c.FillRect({0, 2}, {w, band - 2}, Color(0.02f, 0.02f, 0.02f, 0.9f));
            for (int k = 0; k < 6; ++k) {
                // The stripes start at x = 12, 24 and so on up to 72, each leaning 14 pixels
                // towards the middle as it rises. The right side mirrors them with w - x.
                float x = 12.f + k * 12.f;
                c.StrokeLine({x, band - 6.f}, {x + 14.f, 6.f}, 5.f, Color(1.f, 0.5f, 0.05f, 1.f));
                c.StrokeLine({w - x, band - 6.f}, {w - x - 14.f, 6.f}, 5.f, Color(1.f, 0.5f, 0.05f, 1.f));
            }
            c.Text("TURBO", mid, band * 0.55f, band * 0.11f, Color(1.f, 0.55f, 0.05f, 1.f));
            break;
        default: {
            // 64 / 4 gives 16 pixel squares, so 32 columns fill the 512 pixel width exactly.
            const float cell = band / 4.f;
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col * cell < w; ++col)
                    c.FillRect({col * cell, row * cell}, {(col + 1) * cell, (row + 1) * cell},
                               (row + col) % 2 ? Color(0.97f, 0.97f, 0.97f, 0.95f)
                                               : Color(0.03f, 0.03f, 0.03f, 0.95f));
            // Painted over the checks so the lettering has a plain background.
            c.FillRect({w * 0.3f, band * 0.15f}, {w * 0.7f, band * 0.85f}, Color(0.03f, 0.03f, 0.03f, 1.f));
            c.Text("RACE", mid, band * 0.45f, band * 0.09f, colors::kWhite);
            break;
        }
    }
    Texture t = c.ToTexture(std::string("Windshield/") + WindshieldDecalName(index));
    t.wrapMode = WrapMode::Clamp;
    return t;
}

}  // namespace ts
