#include "platform/render/canvas_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TS_COMPOSE_AVX2 1
#include <immintrin.h>
#endif

namespace ts {

namespace {
bool g_simd_allowed = true;
int g_band_limit = 0;  // threads a compose may use; 0: as many as the workers offer
}  // namespace

void SetComposeBandLimit(int threads) {
    g_band_limit = std::max(threads, 0);
}

void SetComposeSimd(bool allowed) {
    g_simd_allowed = allowed;
}

bool ComposeSimdActive() {
#ifdef TS_COMPOSE_AVX2
    static const bool has_avx2 = __builtin_cpu_supports("avx2");
    return g_simd_allowed && has_avx2;
#else
    return false;
#endif
}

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

// The smallest k in [first, last] for which `holds(k)` (false up to some k, true from there on),
// or `last` when there is none. `guess` need only be near the answer: a few exact steps settle it,
// so no division is needed per row.
template <class Holds>
int64_t FirstWhere(double guess, int64_t first, int64_t last, Holds holds) {
    int64_t k = !(guess > static_cast<double>(first)) ? first
                : guess >= static_cast<double>(last) ? last
                                                     : static_cast<int64_t>(guess);
    while (k > first && holds(k - 1)) --k;
    while (k < last && !holds(k)) ++k;
    return k;
}

// Narrows [first, last) to the k with f + a * k in [lo, hi), exactly; `inv_a` is 1 / a.
void KeepInside(int64_t f, int64_t a, double inv_a, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    if (last <= first) return;
    if (a == 0) {
        if (f < lo || f >= hi) last = first;
        return;
    }
    const double df = static_cast<double>(f);
    int64_t from, to;
    if (a > 0) {
        from = FirstWhere(std::ceil((lo - df) * inv_a), first, last, [&](int64_t k) { return f + a * k >= lo; });
        to = FirstWhere(std::ceil((hi - df) * inv_a), from, last, [&](int64_t k) { return f + a * k >= hi; });
    } else {
        from = FirstWhere(std::floor((hi - df) * inv_a) + 1, first, last, [&](int64_t k) { return f + a * k < hi; });
        to = FirstWhere(std::floor((lo - df) * inv_a) + 1, from, last, [&](int64_t k) { return f + a * k < lo; });
    }
    first = from;
    last = to;
}

// Where a decal has anything to draw: its texels of alpha above 0 bounded along x, y, x + y and
// x - y (texel units, y down). A pixel whose sample lies outside these bounds, widened by the
// sample's reach of one texel each way, reads only see-through texels and is left as it is.
struct Coverage {
    static constexpr int kDirections = 4;
    static constexpr int kX[kDirections] = {1, 0, 1, 1}, kY[kDirections] = {0, 1, 1, -1};
    int64_t lo[kDirections], hi[kDirections];  // lo > hi: nothing covered
};

Coverage MeasureCoverage(const uint8_t* px, int tw, int th) {
    Coverage c;
    for (int d = 0; d < Coverage::kDirections; ++d) c.lo[d] = INT64_MAX, c.hi[d] = INT64_MIN;
    for (int y = 0; y < th; ++y) {
        const uint8_t* row = px + static_cast<size_t>(y) * tw * 4;
        int first = 0, last = tw - 1;
        while (first < tw && row[first * 4 + 3] == 0) ++first;
        if (first == tw) continue;
        while (row[last * 4 + 3] == 0) --last;
        // Every direction grows with x, so a row's extremes are its first and last covered texels.
        for (int d = 0; d < Coverage::kDirections; ++d) {
            c.lo[d] = std::min<int64_t>(c.lo[d], Coverage::kX[d] * first + Coverage::kY[d] * y);
            c.hi[d] = std::max<int64_t>(c.hi[d], Coverage::kX[d] * last + Coverage::kY[d] * y);
        }
    }
    return c;
}

// A decal's coverage, measured once per picture: versions are never shared between pictures, so
// a version seen before means the same pixels.
Coverage CoverageOf(const Texture& tex) {
    struct Entry {
        uint64_t version;
        const uint8_t* pixels;
        int width, height;
        Coverage coverage;
    };
    static std::mutex mutex;
    static std::vector<Entry> cache;
    static size_t next_slot = 0;
    constexpr size_t kKept = 32;
    const uint8_t* pixels = tex.pixels().data();
    const uint64_t version = tex.version();
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Entry& e : cache)
            if (e.version == version && e.pixels == pixels && e.width == tex.width() && e.height == tex.height())
                return e.coverage;
    }
    const Entry entry{version, pixels, tex.width(), tex.height(), MeasureCoverage(pixels, tex.width(), tex.height())};
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() < kKept) {
        cache.push_back(entry);
    } else {
        cache[next_slot] = entry;
        next_slot = (next_slot + 1) % kKept;
    }
    return entry.coverage;
}

#ifdef TS_COMPOSE_AVX2
// The vector path's integer helpers (32-bit lanes).
__attribute__((target("avx2"))) inline __m256i Div255(__m256i x) {
    // Exact for x < 65280: (x + 1 + (x >> 8)) >> 8.
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_set1_epi32(1)), _mm256_srli_epi32(x, 8)),
                             8);
}

// floor(n / d) for n < 2^32 (unsigned) and 1 <= d < 2^25 with a quotient below 2^9.
__attribute__((target("avx2"))) inline __m256i DivExact(__m256i n, __m256i d) {
    const __m256 nf = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(n, 1)), _mm256_set1_ps(2.f));
    const __m256 df = _mm256_cvtepi32_ps(d);
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(nf, _mm256_rcp_ps(df)));
    const __m256i r = _mm256_sub_epi32(n, _mm256_mullo_epi32(q, d));
    q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), r));                   // r < 0: one less
    q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, _mm256_sub_epi32(d, _mm256_set1_epi32(1))));  // r >= d: one more
    return q;
}

__attribute__((target("avx2"))) inline __m256i BlendSum(__m256i sc, __m256i sw, __m256i dc, __m256i dw,
                                                        __m256i half) {
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(sc, sw), _mm256_mullo_epi32(dc, dw)), half);
}

// (p + 127) / 255 for 0 <= p <= 65025 in 16-bit lanes: MulByte's and Over's rounding.
__attribute__((target("avx2"))) inline __m256i Div255Round16(__m256i p) {
    const __m256i t = _mm256_add_epi16(p, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Two texel pairs (8 bytes each) as one 16-byte vector, `a` low.
__attribute__((target("avx2"))) inline __m128i TwoPairs(const uint8_t* a, const uint8_t* b) {
    long long hi;
    std::memcpy(&hi, b, sizeof hi);
    return _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), hi, 1);
}

// (256 - wy) * up + wy * down = 256 * up + wy * (down - up), the four-weight sum of Sample, rounded
// to its 16 fraction bits.
__attribute__((target("avx2"))) inline __m256i Vertical(__m256i up, __m256i down, __m256i wy, __m256i half16) {
    const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(up, 8), _mm256_mullo_epi32(_mm256_sub_epi32(down, up), wy));
    return _mm256_srli_epi32(_mm256_add_epi32(sum, half16), 16);
}

__attribute__((target("avx2"))) inline __m256i FourPairs(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(TwoPairs(a, b)), TwoPairs(c, d), 1);
}

// The first (or second) 32-bit lane of each 64-bit lane of `a` and `b`, as a0 a2 b0 b2 per half.
__attribute__((target("avx2"))) inline __m256i Firsts(__m256i a, __m256i b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}
__attribute__((target("avx2"))) inline __m256i Seconds(__m256i a, __m256i b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Over an opaque pixel in 16-bit lanes: (s * a + d * (255 - a) + 127) / 255.
__attribute__((target("avx2"))) inline __m256i OverOpaque16(__m256i s, __m256i d, __m256i alpha) {
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return Div255Round16(_mm256_add_epi16(_mm256_mullo_epi16(s, alpha), _mm256_mullo_epi16(d, keep)));
}

// One bilinear row of four pixels' texels for the equal-alpha case: `top` and `bottom` hold the
// (left, right) texel pairs of two pixels in each 128-bit half, `wx2` each pixel's (256 - wx, wx)
// as two 16-bit weights and `wy` its wy, laid out as the channels below. Returns, per half, the
// sums (w * c + 32768) >> 16 of red and green (`rg`) and of blue and alpha (`ba`), 32 bits each.
__attribute__((target("avx2"))) inline void Bilinear4(__m256i top, __m256i bottom, __m256i wx2, __m256i wy,
                                                      __m256i& rg, __m256i& ba) {
    // Within each pair: the left and right texel's red, then green, blue and alpha, side by side.
    const __m256i by_channel =
        _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3,
                         7, 11, 15);
    const __m256i zero = _mm256_setzero_si256(), half16 = _mm256_set1_epi32(32768);
    const __m256i t = _mm256_shuffle_epi8(top, by_channel), b = _mm256_shuffle_epi8(bottom, by_channel);
    // (256 - wx) * left + wx * right, for the top and bottom rows (at most 255 * 256).
    const __m256i top_lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(t, zero), wx2);
    const __m256i top_hi = _mm256_madd_epi16(_mm256_unpackhi_epi8(t, zero), wx2);
    const __m256i bot_lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(b, zero), wx2);
    const __m256i bot_hi = _mm256_madd_epi16(_mm256_unpackhi_epi8(b, zero), wx2);
    rg = Vertical(top_lo, bot_lo, wy, half16);
    ba = Vertical(top_hi, bot_hi, wy, half16);
}

// Eight pixels at a time of a row's inside run (the last group masked to the run's end): the
// same integer results as Sample, MulByte and Over give one by one, without a branch or a
// division per pixel where the four texels of every pixel share one alpha (the insides and
// outsides of a decal). Where they do not (its edges), the alpha-weighted average divides, each
// quotient from a reciprocal estimate (within one of the true one for these magnitudes) made
// exact by its remainder; a pixel whose source alpha comes out 0 keeps its old value, as Over's
// early return.
__attribute__((target("avx2"))) int DrawInsideAvx2(const uint8_t* src, int tw, int64_t fx0, int64_t fy0,
                                                   int64_t ax, int64_t ay, uint8_t* out, int count, Rgba8 tint,
                                                   int64_t& touched) {
    const bool plain_tint = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Texel coordinates in 32 bits: exact for every pixel of the run (they lie inside the
    // texture); the lanes past its end wrap harmlessly and are never used.
    __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(fx0)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(ax))));
    __m256i fy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(fy0)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(ay))));
    const __m256i step8_x = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(ax) * 8u));
    const __m256i step8_y = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(ay) * 8u));
    const __m256i byte = _mm256_set1_epi32(255), w256 = _mm256_set1_epi32(256), one = _mm256_set1_epi32(1);
    const __m256i round = _mm256_set1_epi32(127), zero = _mm256_setzero_si256();
    const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i tint16 = _mm256_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a, tint.r,
                                             tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    // A pixel's alpha spread over its four 16-bit channels, for the pixels unpacklo (or unpackhi)
    // widens.
    const __m256i alpha_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                              -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alpha_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                              11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    // Bilinear4's output, two packs later, back into pixel order.
    const __m256i to_pixels = _mm256_setr_epi8(0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15, 0, 2, 4, 6, 1, 3,
                                               5, 7, 8, 10, 12, 14, 9, 11, 13, 15);
    const __m256i pick_a = _mm256_setr_epi32(0, 1, 0, 1, 4, 5, 4, 5), pick_b = _mm256_setr_epi32(2, 3, 2, 3, 6, 7, 6, 7);
    const __m256i stride = _mm256_set1_epi32(tw);
    const size_t row_bytes = static_cast<size_t>(tw) * 4;
    for (int done = 0; done < count; done += 8, fx = _mm256_add_epi32(fx, step8_x), fy = _mm256_add_epi32(fy, step8_y)) {
        const int left = count - done;
        // Lanes past the run's end read the first pixel's texels and write nothing.
        const __m256i valid = left >= 8 ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane);
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(fx, 8), byte);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(fy, 8), byte);
        __m256i idx =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(fy, 16), stride), _mm256_srai_epi32(fx, 16));
        if (left < 8) idx = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(idx, zero), idx, valid);
        // Each pixel's two texel pairs as two 8-byte loads (gathers are slow on many processors):
        // pixels 0, 1 | 4, 5 in the "a" vectors, 2, 3 | 6, 7 in the "b" ones.
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), idx);
        const uint8_t* p[8];
        for (int i = 0; i < 8; ++i) p[i] = src + static_cast<size_t>(at[i]) * 4;
        const __m256i top_a = FourPairs(p[0], p[1], p[4], p[5]), top_b = FourPairs(p[2], p[3], p[6], p[7]);
        const __m256i bottom_a = FourPairs(p[0] + row_bytes, p[1] + row_bytes, p[4] + row_bytes, p[5] + row_bytes);
        const __m256i bottom_b = FourPairs(p[2] + row_bytes, p[3] + row_bytes, p[6] + row_bytes, p[7] + row_bytes);
        // Eight pixels whose texels are all see-through leave the canvas as it is.
        const __m256i any = _mm256_or_si256(_mm256_or_si256(top_a, top_b), _mm256_or_si256(bottom_a, bottom_b));
        const __m256i pair_alphas = _mm256_set1_epi64x(static_cast<long long>(0xff000000ff000000ull));
        if (_mm256_testz_si256(any, pair_alphas)) continue;
        // Whether each pixel's four texels share one alpha: left against right, top against bottom.
        const __m256i left_alpha = _mm256_set1_epi64x(0xff000000ll);
        const __m256i unequal = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(_mm256_xor_si256(top_a, bottom_a), pair_alphas),
                            _mm256_and_si256(_mm256_xor_si256(top_b, bottom_b), pair_alphas)),
            _mm256_and_si256(_mm256_or_si256(_mm256_xor_si256(top_a, _mm256_srli_epi64(top_a, 32)),
                                             _mm256_xor_si256(top_b, _mm256_srli_epi64(top_b, 32))),
                             left_alpha));
        __m256i colour;  // the sampled pixels, pixel order
        if (_mm256_testz_si256(unequal, unequal)) {
            // Equal alphas cancel out of the weighted average (Sample's shortcut): each channel is
            // the plain four-weight sum, alpha included.
            const __m256i wx2 = _mm256_or_si256(_mm256_sub_epi32(w256, wx), _mm256_slli_epi32(wx, 16));
            __m256i rg_a, ba_a, rg_b, ba_b;
            Bilinear4(top_a, bottom_a, _mm256_permutevar8x32_epi32(wx2, pick_a), _mm256_permutevar8x32_epi32(wy, pick_a),
                      rg_a, ba_a);
            Bilinear4(top_b, bottom_b, _mm256_permutevar8x32_epi32(wx2, pick_b), _mm256_permutevar8x32_epi32(wy, pick_b),
                      rg_b, ba_b);
            colour = _mm256_shuffle_epi8(
                _mm256_packus_epi16(_mm256_packus_epi32(rg_a, ba_a), _mm256_packus_epi32(rg_b, ba_b)), to_pixels);
        } else {
            // The corner texels of pixels 0-7 in order, one vector each.
            const __m256i t[4] = {Firsts(top_a, top_b), Seconds(top_a, top_b), Firsts(bottom_a, bottom_b),
                                  Seconds(bottom_a, bottom_b)};
            const __m256i iwx = _mm256_sub_epi32(w256, wx), iwy = _mm256_sub_epi32(w256, wy);
            const __m256i w[4] = {_mm256_mullo_epi32(iwx, iwy), _mm256_mullo_epi32(wx, iwy),
                                  _mm256_mullo_epi32(iwx, wy), _mm256_mullo_epi32(wx, wy)};
            __m256i sa = zero, sr = zero, sg = zero, sb = zero;
            for (int i = 0; i < 4; ++i) {
                const __m256i wa = _mm256_mullo_epi32(w[i], _mm256_srli_epi32(t[i], 24));
                sa = _mm256_add_epi32(sa, wa);
                sr = _mm256_add_epi32(sr, _mm256_mullo_epi32(wa, _mm256_and_si256(t[i], byte)));
                sg = _mm256_add_epi32(sg, _mm256_mullo_epi32(wa, _mm256_and_si256(_mm256_srli_epi32(t[i], 8), byte)));
                sb = _mm256_add_epi32(sb, _mm256_mullo_epi32(wa, _mm256_and_si256(_mm256_srli_epi32(t[i], 16), byte)));
            }
            // The alpha-weighted average (Sample), rounded as it rounds; nothing covered gives zeros.
            const __m256i den = _mm256_max_epi32(sa, one);
            const __m256i half = _mm256_srli_epi32(sa, 1);
            const __m256i r = DivExact(_mm256_add_epi32(sr, half), den);
            const __m256i g = DivExact(_mm256_add_epi32(sg, half), den);
            const __m256i b = DivExact(_mm256_add_epi32(sb, half), den);
            const __m256i a = _mm256_srli_epi32(_mm256_add_epi32(sa, _mm256_set1_epi32(32768)), 16);
            colour = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                                     _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(a, 24)));
        }
        if (!plain_tint) {
            // The tint (MulByte), four channels of two pixels per 128-bit half.
            const __m256i lo = Div255Round16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(colour, zero), tint16));
            const __m256i hi = Div255Round16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(colour, zero), tint16));
            colour = _mm256_packus_epi16(lo, hi);
        }
        uint8_t* d = out + static_cast<size_t>(done) * 4;
        int* d32 = reinterpret_cast<int*>(d);
        const __m256i a = _mm256_srli_epi32(colour, 24);
        const __m256i opaque = _mm256_cmpeq_epi32(a, byte);
        if (_mm256_testc_si256(opaque, valid)) {
            // Opaque over anything is the source itself (Over's first shortcut).
            if (left >= 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), colour);
            else
                _mm256_maskstore_epi32(d32, valid, colour);
            touched += std::min(left, 8);
            continue;
        }
        const __m256i dst = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d))
                                      : _mm256_maskload_epi32(d32, valid);
        __m256i pixel;
        if (_mm256_testc_si256(_mm256_or_si256(dst, _mm256_andnot_si256(valid, alpha_bits)), alpha_bits)) {
            // Over an opaque canvas (Over's second shortcut): s * a + d * (255 - a), divided by
            // the constant 255, in 16-bit lanes.
            const __m256i lo = OverOpaque16(_mm256_unpacklo_epi8(colour, zero), _mm256_unpacklo_epi8(dst, zero),
                                    _mm256_shuffle_epi8(colour, alpha_lo));
            const __m256i hi = OverOpaque16(_mm256_unpackhi_epi8(colour, zero), _mm256_unpackhi_epi8(dst, zero),
                                    _mm256_shuffle_epi8(colour, alpha_hi));
            pixel = _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha_bits);
        } else {
            // Straight-alpha "over" (Over's general formula, which its shortcuts equal).
            const __m256i r = _mm256_and_si256(colour, byte);
            const __m256i g = _mm256_and_si256(_mm256_srli_epi32(colour, 8), byte);
            const __m256i b = _mm256_and_si256(_mm256_srli_epi32(colour, 16), byte);
            const __m256i dr = _mm256_and_si256(dst, byte);
            const __m256i dg = _mm256_and_si256(_mm256_srli_epi32(dst, 8), byte);
            const __m256i db = _mm256_and_si256(_mm256_srli_epi32(dst, 16), byte);
            const __m256i da = _mm256_srli_epi32(dst, 24);
            const __m256i dw = _mm256_mullo_epi32(da, _mm256_sub_epi32(byte, a));
            const __m256i sw = _mm256_mullo_epi32(a, byte);
            const __m256i total = _mm256_add_epi32(sw, dw);
            const __m256i total_half = _mm256_srli_epi32(total, 1);
            const __m256i tden = _mm256_max_epi32(total, one);
            const __m256i out_a = Div255(_mm256_add_epi32(total, round));
            const __m256i out_r = DivExact(BlendSum(r, sw, dr, dw, total_half), tden);
            const __m256i out_g = DivExact(BlendSum(g, sw, dg, dw, total_half), tden);
            const __m256i out_b = DivExact(BlendSum(b, sw, db, dw, total_half), tden);
            pixel = _mm256_or_si256(_mm256_or_si256(out_r, _mm256_slli_epi32(out_g, 8)),
                                    _mm256_or_si256(_mm256_slli_epi32(out_b, 16), _mm256_slli_epi32(out_a, 24)));
        }
        // A pixel whose source alpha is 0 (and any lane past the run) keeps what it had.
        const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(a, zero), _mm256_xor_si256(valid, _mm256_set1_epi32(-1)));
        pixel = _mm256_blendv_epi8(pixel, dst, keep);
        if (left >= 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), pixel);
        else
            _mm256_maskstore_epi32(d32, valid, pixel);
        touched += 8 - __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(keep))));
    }
    return count;
}
#endif

// Where one sprite lands on a target: its texel mapping and its box of destination pixels.
struct Placement {
    const uint8_t* src = nullptr;
    int tw = 0, th = 0;
    Rgba8 tint;
    Affine m{};
    int x_begin = 0, x_end = 0, y_begin = 0, y_end = 0;
    // Per direction of the decal's coverage: the values n . (fx, fy) a pixel that draws can have,
    // and their step from one pixel of a row to the next (with its inverse).
    struct Bound {
        int64_t lo, hi, step;
        double inv_step;
    } bounds[Coverage::kDirections]{};
    bool covered = false;
    double inv_ax = 0, inv_ay = 0;
    bool drawn() const { return x_begin < x_end && y_begin < y_end; }
};

double Inverse(int64_t v) {
    return v == 0 ? 0.0 : 1.0 / static_cast<double>(v);
}

// The pixels k of a row (k counted from the sprite box's left edge, texel coordinate
// (fx, fy) at k = 0) whose samples may reach a covered texel: narrows [first, last) to hold
// them all, and perhaps a pixel more each side. False when there are none.
bool CoveredSpan(const Placement& p, int64_t fx, int64_t fy, int64_t& first, int64_t& last) {
    double lo = static_cast<double>(first), hi = static_cast<double>(last - 1);
    for (int d = 0; d < Coverage::kDirections; ++d) {
        const Placement::Bound& b = p.bounds[d];
        const int64_t at = Coverage::kX[d] * fx + Coverage::kY[d] * fy;
        if (b.step == 0) {
            if (at < b.lo || at > b.hi) return false;
            continue;
        }
        const double t1 = static_cast<double>(b.lo - at) * b.inv_step, t2 = static_cast<double>(b.hi - at) * b.inv_step;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
    // Rounding outwards by a whole pixel more than the arithmetic can be off.
    if (!(lo <= hi + 1.0)) return false;
    first = static_cast<int64_t>(std::floor(lo));
    last = std::min(last, static_cast<int64_t>(std::floor(hi)) + 2);
    return first < last;
}

// Works out a sprite's placement on a W × H target (nothing drawn: an empty box). Reads the
// sprite's pixels, so a deferred picture is made here, on the calling thread.
Placement Place(int W, int H, const CanvasSprite& sprite, const CanvasView& view) {
    Placement out;
    const Texture& tex = *sprite.texture;
    const int tw = tex.width(), th = tex.height();
    const double ex = static_cast<double>(sprite.size.x) * sprite.scale.x;
    const double ey = static_cast<double>(sprite.size.y) * sprite.scale.y;
    if (tw <= 0 || th <= 0 || W <= 0 || H <= 0 || ex == 0.0 || ey == 0.0 || !std::isfinite(ex) ||
        !std::isfinite(ey) || !(view.orthographicSize > 0.f))
        return out;
    const Rgba8 tint = ToRgba8(sprite.tint);
    if (tint.a == 0) return out;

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
    out.m = {ToFixed(t10x - t00x), ToFixed(t01x - t00x), ToFixed(t00x),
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
    out.x_begin = static_cast<int>(std::clamp(std::floor(min_x) - 1.0, 0.0, static_cast<double>(W)));
    out.x_end = static_cast<int>(std::clamp(std::ceil(max_x) + 1.0, 0.0, static_cast<double>(W)));
    out.y_begin = static_cast<int>(std::clamp(std::floor(min_y) - 1.0, 0.0, static_cast<double>(H)));
    out.y_end = static_cast<int>(std::clamp(std::ceil(max_y) + 1.0, 0.0, static_cast<double>(H)));
    if (!out.drawn()) return out;
    out.src = tex.pixels().data();
    const Coverage coverage = CoverageOf(tex);
    out.covered = coverage.lo[0] <= coverage.hi[0];
    for (int d = 0; out.covered && d < Coverage::kDirections; ++d) {
        // A sample at f reads texels floor(f) and floor(f) + 1 on each axis.
        const int64_t reach = std::abs(Coverage::kX[d]) + std::abs(Coverage::kY[d]);
        Placement::Bound& b = out.bounds[d];
        b.lo = (coverage.lo[d] - reach) * kOne;
        b.hi = (coverage.hi[d] + reach) * kOne;
        b.step = Coverage::kX[d] * out.m.ax + Coverage::kY[d] * out.m.ay;
        b.inv_step = Inverse(b.step);
    }
    out.inv_ax = Inverse(out.m.ax);
    out.inv_ay = Inverse(out.m.ay);
    out.tw = tw;
    out.th = th;
    out.tint = tint;
    return out;
}

// Draws the rows [row_begin, row_end) of a placed sprite into `dst` (W pixels a row). Each row
// depends only on its own index, so any split of the rows gives the same bytes.
int64_t DrawRows(const Placement& p, uint8_t* dst, int W, int row_begin, int row_end) {
    const uint8_t* src = p.src;
    const int tw = p.tw, th = p.th;
    const Affine& m = p.m;
    const Rgba8 tint = p.tint;
    const int x_begin = p.x_begin, x_end = p.x_end;
    const bool plain_tint = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    int64_t touched = 0;
    if (!p.covered) return 0;
    auto pixel = [&](uint8_t* row, int px, int64_t fx, int64_t fy) {
        const int64_t ix = fx >> kFracBits, iy = fy >> kFracBits;
        if (ix < -1 || iy < -1 || ix >= tw || iy >= th) return;
        Sampled smp = Sample(src, tw, th, fx, fy, true);
        if (!plain_tint) {
            smp.r = MulByte(smp.r, tint.r);
            smp.g = MulByte(smp.g, tint.g);
            smp.b = MulByte(smp.b, tint.b);
            smp.a = MulByte(smp.a, tint.a);
        }
        if (smp.a == 0) return;
        Over(row + static_cast<size_t>(px) * 4, smp.r, smp.g, smp.b, smp.a);
        ++touched;
    };
    // The vector path keeps its texel coordinates and indices in 32 bits.
    const bool simd = ComposeSimdActive() && tw >= 2 && th >= 2 && tw <= 8192 && th <= 8192;
    for (int py = std::max(row_begin, p.y_begin); py < std::min(row_end, p.y_end); ++py) {
        uint8_t* row = dst + static_cast<size_t>(py) * W * 4;
        // Stepping by whole integers gives exactly a * px + b * py + c at every pixel.
        const int64_t fx_row = m.ax * x_begin + m.bx * py + m.cx;
        const int64_t fy_row = m.ay * x_begin + m.by * py + m.cy;
        // Only where some covered texel of the sprite can be reached (its rotated corners' box
        // holds more, and most decals are see-through around their shape).
        int64_t touch_begin = 0, touch_end = x_end - x_begin;
        if (!CoveredSpan(p, fx_row, fy_row, touch_begin, touch_end)) continue;
        int64_t inside_begin = touch_begin, inside_end = touch_begin;
        if (simd) {
            // Where all four texels lie inside the texture: no edge handling there.
            inside_end = touch_end;
            KeepInside(fx_row, m.ax, p.inv_ax, 0, static_cast<int64_t>(tw - 1) << kFracBits, inside_begin, inside_end);
            KeepInside(fy_row, m.ay, p.inv_ay, 0, static_cast<int64_t>(th - 1) << kFracBits, inside_begin, inside_end);
            if (inside_end <= inside_begin) inside_begin = inside_end = touch_begin;
        }
        int64_t fx = fx_row + m.ax * touch_begin, fy = fy_row + m.ay * touch_begin;
        int px = x_begin + static_cast<int>(touch_begin);
        for (const int stop = x_begin + static_cast<int>(inside_begin); px < stop; ++px, fx += m.ax, fy += m.ay)
            pixel(row, px, fx, fy);
#ifdef TS_COMPOSE_AVX2
        if (inside_end > inside_begin) {
            const int done = DrawInsideAvx2(src, tw, fx, fy, m.ax, m.ay, row + static_cast<size_t>(px) * 4,
                                            static_cast<int>(inside_end - inside_begin), tint, touched);
            px += done;
            fx += m.ax * done;
            fy += m.ay * done;
        }
#endif
        for (const int stop = x_begin + static_cast<int>(touch_end); px < stop; ++px, fx += m.ax, fy += m.ay)
            pixel(row, px, fx, fy);
    }
    return touched;
}

// A few threads that draw bands of rows while the caller draws one too. Started when first
// needed; a machine with one core (or a pool that cannot start) draws everything on the caller.
class BandWorkers {
  public:
    static BandWorkers& Get() {
        static BandWorkers workers;
        return workers;
    }
    int helpers() const { return static_cast<int>(threads_.size()); }

    // Runs job(band) for every band in [0, bands), on the caller and whichever helpers wake in
    // time; returns when all are done. The caller never waits for a helper that found no band.
    void Run(int bands, const std::function<void(int)>& job) {
        std::lock_guard<std::mutex> one_run(run_mutex_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            bands_ = bands;
            next_.store(0, std::memory_order_relaxed);
            ++generation_;
        }
        wake_.notify_all();
        Work(job, bands);
        std::unique_lock<std::mutex> lock(mutex_);
        // Every band is claimed now; those not finished belong to a helper still at work.
        idle_.wait(lock, [&] { return active_ == 0; });
        job_ = nullptr;
    }

  private:
    BandWorkers() {
        // One thread per core (the caller is one), at most sixteen.
        const unsigned cores = std::thread::hardware_concurrency();
        const int wanted = static_cast<int>(std::min(cores, 16u)) - 1;
        for (int i = 0; i < wanted; ++i) {
            try {
                threads_.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Work(const std::function<void(int)>& job, int bands) {
        for (int band = next_.fetch_add(1); band < bands; band = next_.fetch_add(1)) job(band);
    }

    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job;
            int bands;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                // Woken after the run ended: nothing to do.
                if (!job_) continue;
                job = job_;
                bands = bands_;
                ++active_;
            }
            Work(*job, bands);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --active_;
            }
            idle_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int active_ = 0;  // helpers inside the current run
    uint64_t generation_ = 0;
    bool stop_ = false;
};

// Below this many box pixels in all (a stamp a quarter of a 1024-pixel canvas across), one thread
// is quicker than waking the others, most of all on a busy machine.
constexpr int64_t kBandedPixels = 64 * 1024;
// A band is at least this many rows, so each wake-up pays for itself.
constexpr int kBandRows = 8;

// Draws placed sprites in order onto `dst`. Jobs of some size are split into horizontal bands of
// the rows they cover, drawn at once, each band running every sprite over its own rows: the same
// bytes as one pass.
int64_t DrawPlaced(std::span<const Placement> placed, uint8_t* dst, int W) {
    int64_t area = 0;
    int rows_begin = placed.front().y_begin, rows_end = placed.front().y_end;
    for (const Placement& p : placed) {
        area += static_cast<int64_t>(p.x_end - p.x_begin) * (p.y_end - p.y_begin);
        rows_begin = std::min(rows_begin, p.y_begin);
        rows_end = std::max(rows_end, p.y_end);
    }
    const int rows = rows_end - rows_begin;
    BandWorkers* workers = area >= kBandedPixels && rows >= 2 * kBandRows ? &BandWorkers::Get() : nullptr;
    int threads = workers ? workers->helpers() + 1 : 1;
    if (g_band_limit > 0) threads = std::min(threads, g_band_limit);
    if (threads <= 1) {
        int64_t touched = 0;
        for (const Placement& p : placed) touched += DrawRows(p, dst, W, rows_begin, rows_end);
        return touched;
    }
    // A few bands per thread even out stamps bunched in one part of the canvas.
    const int bands = std::min(threads * 4, rows / kBandRows);
    std::vector<int64_t> touched(static_cast<size_t>(bands), 0);
    const std::function<void(int)> job = [&](int band) {
        const int row_begin = rows_begin + static_cast<int>(static_cast<int64_t>(rows) * band / bands);
        const int row_end = rows_begin + static_cast<int>(static_cast<int64_t>(rows) * (band + 1) / bands);
        int64_t sum = 0;
        for (const Placement& p : placed)
            if (p.y_begin < row_end && p.y_end > row_begin) sum += DrawRows(p, dst, W, row_begin, row_end);
        touched[static_cast<size_t>(band)] = sum;
    };
    workers->Run(bands, job);
    int64_t sum = 0;
    for (int64_t t : touched) sum += t;
    return sum;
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
    const int W = target.width(), H = target.height();
    std::vector<Placement> placed;
    placed.reserve(sprites.size());
    TexelRect box;
    for (size_t i : order) {
        if (!sprites[i].texture) continue;
        const Placement p = Place(W, H, sprites[i], view);
        if (!p.drawn()) continue;
        placed.push_back(p);
        box = box.Union({p.x_begin, p.y_begin, p.x_end, p.y_end});
    }
    stats.spritesDrawn = static_cast<int>(placed.size());
    if (placed.empty()) return stats;
    // Only the sprites' boxes change, which is all the GPU copy needs again.
    stats.pixelsTouched = DrawPlaced(placed, target.MutablePixels(box).data(), W);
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
