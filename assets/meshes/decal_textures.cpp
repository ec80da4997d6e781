/*
 * Draws the decal pictures in white on a transparent square canvas and hands each back as a named
 * texture. An index picks both the name and the drawing, so the name list and the branches of
 * MakeDecal must stay in the same order. Shapes are given as fractions of the canvas side with y
 * growing downwards, which lets them scale with kDecalPixels. Later calls paint over or cut into
 * earlier ones, so the order within a drawing matters.
 */
#include "assets/meshes/decal_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "assets/meshes/paint_canvas.h"

namespace ts {

namespace {

constexpr Color kInk = colors::kWhite;
// Cuts only into what is already painted, so it has to follow the fills it should open up; a later
// fill would cover the gap again.
void Hole(PaintCanvas& c, const std::vector<glm::vec2>& poly) {
    c.ErasePolygon(poly);
}

// Alternates outer and inner vertices at steps of 180 / points degrees. With 5 points that is 36
// degrees, and the default phase of -90 puts the first tip straight above the centre. Equal radii
// give a regular polygon instead of a star.
std::vector<glm::vec2> Star(glm::vec2 c, float r_out, float r_in, int points, float phase = -90.f) {
    std::vector<glm::vec2> out;
    for (int k = 0; k < points * 2; ++k) {
        float a = glm::radians(phase) + glm::pi<float>() * k / points;
        float r = k % 2 == 0 ? r_out : r_in;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

}  // namespace

const char* DecalName(int index) {
    // A kDecalCount larger than this list would leave null pointers at its end, so add the name
    // and the drawing together with the count.
    static const char* names[kDecalCount] = {"Star",   "Flame",  "Digit0", "Digit1", "Digit2", "Digit3",
                                             "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
                                             "Arrow",  "Heart",  "Skull",  "Bolt",   "Wings",  "Crown",
                                             "Target", "Shield", "Stripes"};
    return names[std::clamp(index, 0, kDecalCount - 1)];
}

Texture MakeDecal(int index) {
    // Out-of-range indices get the nearest end of the list: -5 draws the star.
    index = std::clamp(index, 0, kDecalCount - 1);
    const float s = kDecalPixels;
    const glm::vec2 mid(s * 0.5f, s * 0.5f);
    // The clear background is white rather than black, so filtering across a shape's edge changes
    // alpha alone and leaves no dark fringe.
    PaintCanvas c(kDecalPixels, kDecalPixels, Color(1.f, 1.f, 1.f, 0.f));
    if (index >= 2 && index <= 11) {
        // Digits sit two places into the list, so index 7 gives '0' + 7 - 2 = '5'.
        c.Text(std::string(1, static_cast<char>('0' + index - 2)), mid, s * 0.72f, s * 0.13f, kInk);
    } else {
        switch (index) {
            case 0:
                c.FillPolygon(Star(mid, s * 0.46f, s * 0.19f, 5), kInk);
                break;
            case 1: {
                std::vector<glm::vec2> f = {
                    {s * 0.5f, s * 0.95f},  {s * 0.2f, s * 0.75f},  {s * 0.18f, s * 0.45f},
                    {s * 0.32f, s * 0.55f}, {s * 0.3f, s * 0.2f},   {s * 0.48f, s * 0.42f},
                    {s * 0.55f, s * 0.05f}, {s * 0.68f, s * 0.45f}, {s * 0.76f, s * 0.3f},
                    {s * 0.84f, s * 0.62f}, {s * 0.8f, s * 0.8f}};
                c.FillPolygon(f, kInk);
                // Cuts a smaller flame out of the lower half, leaving the outer one as a band
                // around it.
                Hole(c, {{s * 0.5f, s * 0.86f},
                         {s * 0.38f, s * 0.72f},
                         {s * 0.45f, s * 0.55f},
                         {s * 0.55f, s * 0.66f},
                         {s * 0.62f, s * 0.6f},
                         {s * 0.62f, s * 0.78f}});
                break;
            }
            case 12:
                c.FillPolygon({{s * 0.08f, s * 0.38f},
                               {s * 0.55f, s * 0.38f},
                               {s * 0.55f, s * 0.16f},
                               {s * 0.94f, s * 0.5f},
                               {s * 0.55f, s * 0.84f},
                               {s * 0.55f, s * 0.62f},
                               {s * 0.08f, s * 0.62f}},
                              kInk);
                break;
            case 13: {
                c.FillCircle({s * 0.33f, s * 0.36f}, s * 0.2f, kInk);
                c.FillCircle({s * 0.67f, s * 0.36f}, s * 0.2f, kInk);
                // The triangle's top corners, at 0.14 and 0.86, land on the circles' outer edges
                // at that height (about 0.139 and 0.861), so lobes and point join without a step.
                c.FillPolygon({{s * 0.14f, s * 0.42f}, {s * 0.86f, s * 0.42f}, {s * 0.5f, s * 0.9f}}, kInk);
                break;
            }
            case 14: {
                c.FillCircle({s * 0.5f, s * 0.42f}, s * 0.33f, kInk);
                // The jaw starts at 0.55, above the cranium's lower end at 0.42 + 0.33 = 0.75, so
                // the two overlap as one shape.
                c.FillRoundRect({s * 0.3f, s * 0.55f}, {s * 0.7f, s * 0.86f}, s * 0.05f, kInk);
                // Equal radii with 8 points make a 16-sided polygon, close enough to a circle for
                // an eye socket.
                Hole(c, Star({s * 0.37f, s * 0.44f}, s * 0.085f, s * 0.085f, 8));
                Hole(c, Star({s * 0.63f, s * 0.44f}, s * 0.085f, s * 0.085f, 8));
                Hole(c, {{s * 0.5f, s * 0.56f}, {s * 0.45f, s * 0.64f}, {s * 0.55f, s * 0.64f}});
                // Slits 0.03 wide, run down to the jaw's lower edge at 0.86 to separate the teeth.
                for (float x : {0.4f, 0.5f, 0.6f})
                    Hole(c, {{s * (x - 0.015f), s * 0.72f},
                             {s * (x + 0.015f), s * 0.72f},
                             {s * (x + 0.015f), s * 0.86f},
                             {s * (x - 0.015f), s * 0.86f}});
                break;
            }
            case 15:
                c.FillPolygon({{s * 0.58f, s * 0.04f},
                               {s * 0.22f, s * 0.55f},
                               {s * 0.46f, s * 0.55f},
                               {s * 0.36f, s * 0.96f},
                               {s * 0.8f, s * 0.4f},
                               {s * 0.55f, s * 0.4f},
                               {s * 0.7f, s * 0.04f}},
                              kInk);
                break;
            case 16:
                for (float side : {-1.f, 1.f})
                    for (int k = 0; k < 4; ++k) {
                        // Feathers get lower and shorter: k = 0 has y 0.35 and length 0.42, k = 3
                        // has 0.59 and 0.21. The longest tip reaches 0.5 + 0.08 + 0.42 = 1.0,
                        // exactly the canvas edge, so there is no room to lengthen it. Roots are
                        // 0.07 high at a spacing of 0.08, which keeps a thin gap between them.
                        float y = s * (0.35f + 0.08f * k), len = s * (0.42f - 0.07f * k);
                        c.FillPolygon({{mid.x + side * s * 0.08f, y},
                                       {mid.x + side * (s * 0.08f + len), y - s * 0.08f},
                                       {mid.x + side * (s * 0.08f + len * 0.9f), y + s * 0.03f},
                                       {mid.x + side * s * 0.08f, y + s * 0.07f}},
                                      kInk);
                    }
                c.FillCircle({mid.x, s * 0.42f}, s * 0.1f, kInk);
                break;
            case 17:
                c.FillPolygon({{s * 0.12f, s * 0.78f},
                               {s * 0.12f, s * 0.3f},
                               {s * 0.32f, s * 0.52f},
                               {s * 0.5f, s * 0.2f},
                               {s * 0.68f, s * 0.52f},
                               {s * 0.88f, s * 0.3f},
                               {s * 0.88f, s * 0.78f}},
                              kInk);
                // The exact comparison works because x is a copy of the same literal. Each ball's
                // centre is 0.03 above its crown tip and, with radius 0.05, covers it.
                for (float x : {0.12f, 0.5f, 0.88f})
                    c.FillCircle({s * x, x == 0.5f ? s * 0.17f : s * 0.27f}, s * 0.05f, kInk);
                break;
            case 18:
                c.FillRing(mid, s * 0.4f, s * 0.09f, kInk);
                c.FillRing(mid, s * 0.22f, s * 0.08f, kInk);
                c.FillCircle(mid, s * 0.07f, kInk);
                break;
            case 19: {
                std::vector<glm::vec2> shield = {{s * 0.15f, s * 0.12f},
                                                 {s * 0.85f, s * 0.12f},
                                                 {s * 0.85f, s * 0.5f},
                                                 {s * 0.5f, s * 0.94f},
                                                 {s * 0.15f, s * 0.5f}};
                c.FillPolygon(shield, kInk);
                // Leaves a border 0.1 wide at the top and sides. The star has to be painted after
                // this cut or it would be erased with the middle.
                Hole(c, {{s * 0.25f, s * 0.22f},
                         {s * 0.75f, s * 0.22f},
                         {s * 0.75f, s * 0.48f},
                         {s * 0.5f, s * 0.8f},
                         {s * 0.25f, s * 0.48f}});
                c.FillPolygon(Star(mid, s * 0.16f, s * 0.07f, 5), kInk);
                break;
            }
            default:
                for (int k = 0; k < 3; ++k) {
                    // Stripes start 0.25 apart and are 0.14 wide, leaving 0.11 clear between them;
                    // their tops lean 0.22 to the right.
                    float x = s * (0.18f + 0.25f * k);
                    c.FillPolygon({{x, s * 0.9f},
                                   {x + s * 0.14f, s * 0.9f},
                                   {x + s * 0.36f, s * 0.1f},
                                   {x + s * 0.22f, s * 0.1f}},
                                  kInk);
                }
                break;
        }
    }
    Texture t = c.ToTexture(std::string("Decal/") + DecalName(index));
    // With a repeating texture, filtering at one border would mix in the opposite one, which would
    // show on shapes that touch the edge, such as the wings.
    t.wrapMode = WrapMode::Clamp;
    return t;
}

}  // namespace ts
