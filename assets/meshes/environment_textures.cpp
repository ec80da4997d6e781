/*
 * Paints the world's pictures in code: surface textures are drawn on a PaintCanvas, and the sky
 * cubemaps are filled texel by texel. MakeSurfaceTexture picks a painter, which hands its canvas
 * to Finish for a name and a wrap mode. The sky strips and the cubemaps take their colours from
 * the same SkyColor, so a change there moves both. Random detail comes from fixed seeds. The name
 * table and the size function repeat facts held in the painters and must be edited along with
 * them.
 */
#include "assets/meshes/environment_textures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "assets/meshes/paint_canvas.h"

namespace ts {

namespace {

constexpr int kTile = 256;

// Repeat is the default because most painters make tiles; pictures whose opposite edges differ
// pass Clamp, so that filtering does not bleed one edge into the other.
Texture Finish(PaintCanvas& c, const char* name, WrapMode wrap = WrapMode::Repeat) {
    Texture t = c.ToTexture(std::string("Env/") + name);
    t.wrapMode = wrap;
    return t;
}

Texture Windows() {
    PaintCanvas c(kTile, kTile, Color(0.92f, 0.92f, 0.9f, 1.f));
    // The grain goes on before the windows, so it marks the wall and leaves frames and glass
    // smooth.
    c.Noise(24.f, 0.04f, 3u);
    const float cell = kTile / 4.f;
    uint32_t lit = 0x9e3779b9u;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            lit = lit * 1664525u + 1013904223u;
            // The top four bits give 0 to 15 and four of those values count as lit, so about one
            // window in four glows.
            const bool on = (lit >> 28) < 4;
            glm::vec2 a(col * cell + cell * 0.18f, row * cell + cell * 0.2f);
            glm::vec2 b(col * cell + cell * 0.82f, row * cell + cell * 0.85f);
            // The grey frame is 3 pixels larger than the pane on each side. In the first column it
            // spans 8.5 to 55.5 of a 64 pixel cell, so no frame reaches the tile's edge and the
            // facade repeats without a cut window.
            c.FillRect(a - glm::vec2(3.f), b + glm::vec2(3.f), Color(0.55f, 0.55f, 0.55f, 1.f));
            if (on)
                c.GradientRect(a, b, Color(1.f, 0.85f, 0.55f, 1.f), Color(0.9f, 0.7f, 0.4f, 1.f), true);
            else
                c.GradientRect(a, b, Color(0.35f, 0.45f, 0.55f, 1.f), Color(0.12f, 0.16f, 0.22f, 1.f), true);
            c.FillRect({a.x, (a.y + b.y) * 0.5f - 1.5f}, {b.x, (a.y + b.y) * 0.5f + 1.5f},
                       Color(0.5f, 0.5f, 0.5f, 1.f));
            c.FillRect({(a.x + b.x) * 0.5f - 1.5f, a.y}, {(a.x + b.x) * 0.5f + 1.5f, b.y},
                       Color(0.5f, 0.5f, 0.5f, 1.f));
        }
    return Finish(c, "Windows");
}

Texture Noisy(const char* name, Color base, float cell, float amount, uint32_t seed) {
    PaintCanvas c(kTile, kTile, base);
    c.Noise(cell, amount, seed);
    // A second, finer layer breaks up the first: Grass has cells of 10 pixels at 0.25, then cells
    // of 2.5 at 0.15. The shifted seed keeps the two layers from sharing a pattern.
    c.Noise(cell * 0.25f, amount * 0.6f, seed + 7u);
    return Finish(c, name);
}

Texture GarageFloor() {
    PaintCanvas c(kTile, kTile, Color(0.35f, 0.36f, 0.38f, 1.f));
    const float cell = kTile / 4.f;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // With an even number of slabs per side, the light and dark order carries on across
            // the tile's edge.
            const float shade = ((row + col) % 2) ? 0.62f : 0.55f;
            // The 2 pixel inset leaves 4 pixel joints in the base colour, including across the
            // wrap, where each side brings its half.
            c.FillRect({col * cell + 2.f, row * cell + 2.f}, {(col + 1) * cell - 2.f, (row + 1) * cell - 2.f},
                       Color(shade, shade, shade * 1.03f, 1.f));
        }
    c.Noise(16.f, 0.05f, 41u);
    return Finish(c, "GarageFloor");
}

Texture Kerb() {
    PaintCanvas c(128, 32, colors::kWhite);
    c.FillRect({0, 0}, {64, 32}, Color(0.8f, 0.1f, 0.08f, 1.f));
    c.Noise(8.f, 0.05f, 5u);
    return Finish(c, "Kerb");
}

Texture NeonGlow() {
    PaintCanvas c(128, 128, colors::kClear);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Measured from the texel's centre, which keeps the disc symmetrical: x = 0 gives
            // -0.992 and x = 127 gives 0.992.
            glm::vec2 d((x + 0.5f - 64.f) / 64.f, (y + 0.5f - 64.f) / 64.f);
            // Elongated along the picture's height: the projector's height runs along the car.
            float r = glm::length(glm::vec2(d.x * 1.15f, d.y * 0.95f));
            float a = std::clamp(1.f - r, 0.f, 1.f);
            // The smoothstep curve flattens the fade at both ends, so neither the core nor the rim
            // shows a hard line: a = 0.75 becomes 0.84 and a = 0.5 stays 0.5.
            c.Blend(x, y, Color(1.f, 1.f, 1.f, a * a * (3.f - 2.f * a)), 1.f);
        }
    return Finish(c, "NeonGlow", WrapMode::Clamp);
}

// Both `up` and `toward_sun` are cosines for a unit view direction: 1 is straight up or straight
// at the sun.
Color SkyColor(bool dusk, float up, float toward_sun) {
    const Color zenith = dusk ? Color(0.16f, 0.18f, 0.38f, 1.f) : Color(0.22f, 0.45f, 0.85f, 1.f);
    const Color horizon = dusk ? Color(0.95f, 0.55f, 0.3f, 1.f) : Color(0.72f, 0.84f, 0.95f, 1.f);
    const Color ground = dusk ? Color(0.2f, 0.16f, 0.15f, 1.f) : Color(0.36f, 0.38f, 0.34f, 1.f);
    Color c;
    if (up >= 0.f) {
        // The square root keeps the pale horizon band narrow: at up = 0.25 the colour is already
        // halfway to the zenith.
        float t = std::pow(std::clamp(up, 0.f, 1.f), 0.5f);
        c = glm::mix(horizon, zenith, t);
    } else {
        // Starts darker than the horizon and is plain ground from up = -0.25 downwards.
        c = glm::mix(horizon * 0.8f, ground, std::clamp(-up * 4.f, 0.f, 1.f));
    }
    // The lower power at dusk gives a wider glow. The max matters because both powers are even: a
    // negative cosine would otherwise light a second sun opposite the first.
    const float sun = std::pow(std::max(toward_sun, 0.f), dusk ? 24.f : 64.f);
    const Color sun_color = dusk ? Color(1.f, 0.6f, 0.3f, 1.f) : Color(1.f, 0.97f, 0.9f, 1.f);
    // The factor 1.2 saturates the centre into a disc of pure sun colour, about 7 degrees in
    // radius at dusk and 4 by day.
    c = glm::mix(c, sun_color, std::clamp(sun * 1.2f, 0.f, 1.f));
    // The horizon * 0.8 above scales alpha as well, so it is set back to opaque here.
    c.a = 1.f;
    return c;
}

Texture SkyGradient(bool dusk) {
    PaintCanvas c(16, 256, colors::kBlack);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 16; ++x) c.Blend(x, y, SkyColor(dusk, 1.f - (y + 0.5f) / 128.f, 0.f), 1.f);
    return Finish(c, dusk ? "SkyDusk" : "SkyDay", WrapMode::Clamp);
}

}  // namespace

const char* SurfaceTextureName(SurfaceTexture which) {
    // Indexed by the enum's value, so the order must match SurfaceTexture; the index is not
    // checked.
    static const char* names[kSurfaceTextureCount] = {"Windows",     "Asphalt", "Grass", "Concrete",
                                                      "GarageFloor", "Water",   "Kerb",  "NeonGlow",
                                                      "SkyDay",      "SkyDusk"};
    return names[static_cast<int>(which)];
}

// These numbers must agree with the canvas sizes in Kerb, NeonGlow and SkyGradient.
void SurfaceTextureSize(SurfaceTexture which, int* width, int* height) {
    *width = *height = kTile;
    if (which == SurfaceTexture::Kerb) *width = 128, *height = 32;
    if (which == SurfaceTexture::NeonGlow) *width = *height = 128;
    if (which == SurfaceTexture::SkyDay || which == SurfaceTexture::SkyDusk) *width = 16, *height = 256;
}

Texture MakeSurfaceTexture(SurfaceTexture which) {
    switch (which) {
        case SurfaceTexture::Windows:
            return Windows();
        case SurfaceTexture::Asphalt:
            return Noisy("Asphalt", Color(0.3f, 0.3f, 0.32f, 1.f), 6.f, 0.18f, 11u);
        case SurfaceTexture::Grass:
            return Noisy("Grass", Color(0.3f, 0.52f, 0.2f, 1.f), 10.f, 0.25f, 21u);
        case SurfaceTexture::Concrete:
            return Noisy("Concrete", Color(0.66f, 0.65f, 0.62f, 1.f), 20.f, 0.08f, 31u);
        case SurfaceTexture::GarageFloor:
            return GarageFloor();
        case SurfaceTexture::Water:
            return Noisy("Water", Color(0.15f, 0.35f, 0.5f, 1.f), 28.f, 0.2f, 51u);
        case SurfaceTexture::Kerb:
            return Kerb();
        case SurfaceTexture::NeonGlow:
            return NeonGlow();
        case SurfaceTexture::SkyDay:
            return SkyGradient(false);
        case SurfaceTexture::SkyDusk:
            return SkyGradient(true);
    }
    // Reached only with a value outside the enum.
    return Texture();
}

namespace {

// Fills every texel of every face with the colour seen along its direction.
template <typename ColourOf>
Cubemap CubemapFrom(std::string name, int face_size, ColourOf colour_of) {
    Cubemap cube(face_size);
    cube.name = std::move(name);
    // Right and up of each face as cubemap.h gives them; forward is their cross product's opposite.
    struct Frame {
        glm::vec3 forward, right, up;
    };
    // In face order +X, -X, +Y, -Y, +Z, -Z. In each row right x up equals forward, for example
    // (0,0,-1) x (0,1,0) = (1,0,0) in the first.
    const Frame frames[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (int f = 0; f < 6; ++f) {
        Texture& face = cube.faces[static_cast<size_t>(f)];
        // Built from cube.name because `name` has been moved from by now.
        face.name = cube.name + "/" + std::to_string(f);
        for (int y = 0; y < face_size; ++y)
            for (int x = 0; x < face_size; ++x) {
                // Texel centres mapped to -1..1, with b falling as y grows so that row 0 lies on
                // the face's up side. For 64 pixels, x = 0 gives a = -0.984.
                float a = (x + 0.5f) / face_size * 2.f - 1.f, b = 1.f - (y + 0.5f) / face_size * 2.f;
                // Normalised because a face's corners lie farther from the centre than its middle,
                // and SkyColor needs true cosines.
                glm::vec3 dir = glm::normalize(frames[f].forward + frames[f].right * a + frames[f].up * b);
                face.SetPixel(x, y, colour_of(dir));
            }
    }
    return cube;
}

}  // namespace

Cubemap MakeSkyCubemap(bool dusk, int face_size) {
    // The sun stands about 53 degrees high by day and about 7 degrees at dusk.
    const glm::vec3 sun =
        glm::normalize(dusk ? glm::vec3(-0.6f, 0.12f, 0.8f) : glm::vec3(-0.4f, 0.8f, 0.45f));
    return CubemapFrom(dusk ? "Env/DuskCube" : "Env/DayCube", face_size,
                       [&](glm::vec3 dir) { return SkyColor(dusk, dir.y, glm::dot(dir, sun)); });
}

}  // namespace ts
