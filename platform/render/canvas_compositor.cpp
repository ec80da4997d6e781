#include "platform/render/canvas_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace ts {

namespace {

constexpr int kFracBits = 16;  // texel coordinates are 48.16 fixed point
constexpr int64_t kOne = int64_t{1} << kFracBits;

// Texel coordinate = a * px + b * py + c for destination pixel indices (px, py).
struct Affine {
    int64_t ax, bx, cx;
    int64_t ay, by, cy;
};

int64_t ToFixed(double v) {
    // Out-of-range placements (a sprite scaled to nothing) are clamped instead of overflowing.
    const double limit = 1e12;
    return static_cast<int64_t>(std::llround(std::clamp(v, -limit, limit) * static_cast<double>(kOne)));
}

// Exact values for quarter turns, so the common rotations do not depend on the maths library.
void SinCos(float degrees, double& s, double& c) {
    double r = std::fmod(static_cast<double>(degrees), 360.0);
    if (r < 0) r += 360.0;
    if (r == 0.0) {
        s = 0, c = 1;
    } else if (r == 90.0) {
        s = 1, c = 0;
    } else if (r == 180.0) {
        s = 0, c = -1;
    } else if (r == 270.0) {
        s = -1, c = 0;
    } else {
        const double rad = r * 3.14159265358979323846 / 180.0;
        s = std::sin(rad);
        c = std::cos(rad);
    }
}

struct Sampled {
    uint32_t r, g, b, a;
};

// Bilinear sample with 8-bit weights; colours are weighted by alpha so transparent texels do not
// darken edges. `border`: texels outside the texture are transparent, else edges are clamped.
inline Sampled Sample(const uint8_t* px, int tw, int th, int64_t fx, int64_t fy, bool border) {
    const int64_t x0 = fx >> kFracBits, y0 = fy >> kFracBits;
    const uint32_t wx = static_cast<uint32_t>((fx >> (kFracBits - 8)) & 0xff);
    const uint32_t wy = static_cast<uint32_t>((fy >> (kFracBits - 8)) & 0xff);
    const uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    const uint8_t* t[4];
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < tw && y0 + 1 < th) {
        // Inside: the four texels without any edge handling (most of a stamp's pixels).
        const uint8_t* p = px + (static_cast<size_t>(y0) * tw + static_cast<size_t>(x0)) * 4;
        const size_t stride = static_cast<size_t>(tw) * 4;
        t[0] = p, t[1] = p + 4, t[2] = p + stride, t[3] = p + stride + 4;
    } else {
        static constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};
        const int64_t xs[4] = {x0, x0 + 1, x0, x0 + 1};
        const int64_t ys[4] = {y0, y0, y0 + 1, y0 + 1};
        for (int i = 0; i < 4; ++i) {
            int64_t x = xs[i], y = ys[i];
            if (border && (x < 0 || y < 0 || x >= tw || y >= th)) {
                t[i] = kTransparent;
                continue;
            }
            x = std::clamp<int64_t>(x, 0, tw - 1);
            y = std::clamp<int64_t>(y, 0, th - 1);
            t[i] = px + (static_cast<size_t>(y) * tw + static_cast<size_t>(x)) * 4;
        }
    }
    const uint32_t a0 = t[0][3];
    if (a0 == t[1][3] && a0 == t[2][3] && a0 == t[3][3]) {
        // Equal alphas cancel out of the weighted average: the same result without dividing.
        if (a0 == 0) return {0, 0, 0, 0};
        auto mix = [&](int c) {
            return (w[0] * t[0][c] + w[1] * t[1][c] + w[2] * t[2][c] + w[3] * t[3][c] + 32768) >> 16;
        };
        return {mix(0), mix(1), mix(2), a0};
    }
    uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t wa = static_cast<uint64_t>(w[i]) * t[i][3];
        sa += wa;
        sr += wa * t[i][0];
        sg += wa * t[i][1];
        sb += wa * t[i][2];
    }
    if (sa == 0) return {0, 0, 0, 0};
    const uint64_t half = sa / 2;
    return {static_cast<uint32_t>((sr + half) / sa), static_cast<uint32_t>((sg + half) / sa),
            static_cast<uint32_t>((sb + half) / sa), static_cast<uint32_t>((sa + 32768) >> 16)};
}

// Straight-alpha "over" of a source colour onto the pixel at `d`, rounded exactly.
inline void Over(uint8_t* d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
    if (sa == 255) {
        d[0] = static_cast<uint8_t>(sr), d[1] = static_cast<uint8_t>(sg), d[2] = static_cast<uint8_t>(sb);
        d[3] = 255;
        return;
    }
    if (sa == 0) return;
    const uint32_t da = d[3];
    if (da == 255) {
        // Over an opaque pixel the general formula below reduces exactly to this, a division by a
        // constant that compiles to a multiply.
        const uint32_t keep = 255 - sa;
        d[0] = static_cast<uint8_t>((sr * sa + d[0] * keep + 127) / 255);
        d[1] = static_cast<uint8_t>((sg * sa + d[1] * keep + 127) / 255);
        d[2] = static_cast<uint8_t>((sb * sa + d[2] * keep + 127) / 255);
        return;
    }
    const uint32_t dw = da * (255 - sa);   // destination weight × 255
    const uint32_t total = sa * 255 + dw;  // result alpha × 255
    const uint32_t half = total / 2;
    const uint32_t sw = sa * 255;
    d[0] = static_cast<uint8_t>((sr * sw + d[0] * dw + half) / total);
    d[1] = static_cast<uint8_t>((sg * sw + d[1] * dw + half) / total);
    d[2] = static_cast<uint8_t>((sb * sw + d[2] * dw + half) / total);
    d[3] = static_cast<uint8_t>((total + 127) / 255);
}

inline uint32_t MulByte(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

void DrawSprite(Texture& target, const CanvasSprite& sprite, const CanvasView& view, ComposeStats& stats) {
    const Texture& tex = *sprite.texture;
    const int W = target.width(), H = target.height();
    const int tw = tex.width(), th = tex.height();
    const double ex = static_cast<double>(sprite.size.x) * sprite.scale.x;
    const double ey = static_cast<double>(sprite.size.y) * sprite.scale.y;
    if (tw <= 0 || th <= 0 || W <= 0 || H <= 0 || ex == 0.0 || ey == 0.0 || !std::isfinite(ex) ||
        !std::isfinite(ey) || !(view.orthographicSize > 0.f))
        return;
    const Rgba8 tint = ToRgba8(sprite.tint);
    if (tint.a == 0) return;

    const double world_h = 2.0 * view.orthographicSize;
    const double world_w = world_h * W / H;
    const double step_x = world_w / W, step_y = world_h / H;
    const double left = view.center.x - world_w / 2.0, top = view.center.y + world_h / 2.0;
    double s, c;
    SinCos(sprite.rotation, s, c);

    // Texel coordinates of the centre of destination pixel (px, py); linear in px and py.
    auto texel = [&](double px, double py, double& tx, double& ty) {
        const double dx = left + (px + 0.5) * step_x - sprite.position.x;
        const double dy = top - (py + 0.5) * step_y - sprite.position.y;
        double u = (c * dx + s * dy) / ex + sprite.pivot.x;
        double v = (-s * dx + c * dy) / ey + sprite.pivot.y;
        if (sprite.flipX) u = 1.0 - u;
        if (sprite.flipY) v = 1.0 - v;
        tx = u * tw - 0.5;
        ty = (1.0 - v) * th - 0.5;
    };
    double t00x, t00y, t10x, t10y, t01x, t01y;
    texel(0, 0, t00x, t00y);
    texel(1, 0, t10x, t10y);
    texel(0, 1, t01x, t01y);
    const Affine m{ToFixed(t10x - t00x), ToFixed(t01x - t00x), ToFixed(t00x),
                   ToFixed(t10y - t00y), ToFixed(t01y - t00y), ToFixed(t00y)};

    // Destination box: the sprite's corners in pixels, one pixel of margin for the soft edge.
    double min_x = 1e30, max_x = -1e30, min_y = 1e30, max_y = -1e30;
    for (double cu : {0.0, 1.0}) {
        for (double cv : {0.0, 1.0}) {
            const double lx = (cu - sprite.pivot.x) * ex, ly = (cv - sprite.pivot.y) * ey;
            const double wx = sprite.position.x + c * lx - s * ly;
            const double wy = sprite.position.y + s * lx + c * ly;
            const double px = (wx - left) / step_x, py = (top - wy) / step_y;
            min_x = std::min(min_x, px), max_x = std::max(max_x, px);
            min_y = std::min(min_y, py), max_y = std::max(max_y, py);
        }
    }
    const int x_begin = static_cast<int>(std::clamp(std::floor(min_x) - 1.0, 0.0, static_cast<double>(W)));
    const int x_end = static_cast<int>(std::clamp(std::ceil(max_x) + 1.0, 0.0, static_cast<double>(W)));
    const int y_begin = static_cast<int>(std::clamp(std::floor(min_y) - 1.0, 0.0, static_cast<double>(H)));
    const int y_end = static_cast<int>(std::clamp(std::ceil(max_y) + 1.0, 0.0, static_cast<double>(H)));
    if (x_begin >= x_end || y_begin >= y_end) return;

    const uint8_t* src = tex.pixels().data();
    uint8_t* dst = target.MutablePixels().data();
    const bool plain_tint = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    int64_t touched = 0;
    for (int py = y_begin; py < y_end; ++py) {
        uint8_t* row = dst + static_cast<size_t>(py) * W * 4;
        // Stepping by whole integers gives exactly a * px + b * py + c at every pixel.
        int64_t fx = m.ax * x_begin + m.bx * py + m.cx;
        int64_t fy = m.ay * x_begin + m.by * py + m.cy;
        for (int px = x_begin; px < x_end; ++px, fx += m.ax, fy += m.ay) {
            const int64_t ix = fx >> kFracBits, iy = fy >> kFracBits;
            if (ix < -1 || iy < -1 || ix >= tw || iy >= th) continue;
            Sampled smp = Sample(src, tw, th, fx, fy, true);
            if (!plain_tint) {
                smp.r = MulByte(smp.r, tint.r);
                smp.g = MulByte(smp.g, tint.g);
                smp.b = MulByte(smp.b, tint.b);
                smp.a = MulByte(smp.a, tint.a);
            }
            if (smp.a == 0) continue;
            Over(row + static_cast<size_t>(px) * 4, smp.r, smp.g, smp.b, smp.a);
            ++touched;
        }
    }
    stats.pixelsTouched += touched;
    ++stats.spritesDrawn;
}

void StretchBackground(Texture& target, const Texture& background) {
    const int W = target.width(), H = target.height();
    const int bw = background.width(), bh = background.height();
    if (W == bw && H == bh) {
        target.SetPixels(background.pixels());
        return;
    }
    uint8_t* dst = target.MutablePixels().data();
    if (bw <= 0 || bh <= 0) {
        std::memset(dst, 0, static_cast<size_t>(W) * H * 4);
        return;
    }
    // Pixel centres map onto pixel centres, as the GPU stretches a full-screen quad.
    const double sx = static_cast<double>(bw) / W, sy = static_cast<double>(bh) / H;
    const int64_t ax = ToFixed(sx), cx = ToFixed(0.5 * sx - 0.5);
    const int64_t by = ToFixed(sy), cy = ToFixed(0.5 * sy - 0.5);
    const uint8_t* src = background.pixels().data();
    for (int py = 0; py < H; ++py) {
        for (int px = 0; px < W; ++px) {
            const Sampled smp = Sample(src, bw, bh, ax * px + cx, by * py + cy, false);
            uint8_t* d = dst + (static_cast<size_t>(py) * W + px) * 4;
            d[0] = static_cast<uint8_t>(smp.r);
            d[1] = static_cast<uint8_t>(smp.g);
            d[2] = static_cast<uint8_t>(smp.b);
            d[3] = static_cast<uint8_t>(smp.a);
        }
    }
}

}  // namespace

Rgba8 BlendOver(Rgba8 dst, Rgba8 src) {
    uint8_t d[4] = {dst.r, dst.g, dst.b, dst.a};
    Over(d, src.r, src.g, src.b, src.a);
    return {d[0], d[1], d[2], d[3]};
}

ComposeStats ComposeOnto(Texture& target, std::span<const CanvasSprite> sprites, const CanvasView& view) {
    ComposeStats stats;
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sprites[a].sortingOrder < sprites[b].sortingOrder; });
    for (size_t i : order)
        if (sprites[i].texture) DrawSprite(target, sprites[i], view, stats);
    return stats;
}

ComposeStats ComposeCanvas(Texture& target, const Texture* background, std::span<const CanvasSprite> sprites,
                           const CanvasView& view, const Color& clear) {
    if (background)
        StretchBackground(target, *background);
    else
        target.Fill(clear);
    return ComposeOnto(target, sprites, view);
}

int64_t ReadPixels(const Texture& source, int x, int y, int width, int height, Texture& destination,
                   int dest_x, int dest_y) {
    // Clip the block against the source, then against the destination.
    if (x < 0) width += x, dest_x -= x, x = 0;
    if (y < 0) height += y, dest_y -= y, y = 0;
    if (dest_x < 0) width += dest_x, x -= dest_x, dest_x = 0;
    if (dest_y < 0) height += dest_y, y -= dest_y, dest_y = 0;
    width = std::min({width, source.width() - x, destination.width() - dest_x});
    height = std::min({height, source.height() - y, destination.height() - dest_y});
    if (width <= 0 || height <= 0) return 0;
    const uint8_t* src = source.pixels().data();
    uint8_t* dst = destination.MutablePixels().data();
    for (int row = 0; row < height; ++row)
        std::memcpy(dst + (static_cast<size_t>(dest_y + row) * destination.width() + dest_x) * 4,
                    src + (static_cast<size_t>(y + row) * source.width() + x) * 4,
                    static_cast<size_t>(width) * 4);
    return static_cast<int64_t>(width) * height;
}

Texture ReadPixels(const Texture& source) {
    Texture out(source.width(), source.height());
    out.name = source.name;
    out.SetPixels(source.pixels());
    return out;
}

}  // namespace ts
