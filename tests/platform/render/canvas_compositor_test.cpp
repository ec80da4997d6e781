#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/render/canvas_compositor.h"

namespace ts {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

std::shared_ptr<Texture> Solid(int w, int h, Color c) {
    return std::make_shared<Texture>(w, h, c);
}

// 2 × 2: red top left, green top right, blue bottom left, white bottom right.
std::shared_ptr<Texture> Quadrants() {
    auto t = std::make_shared<Texture>(2, 2);
    t->SetPixel32(0, 0, kRed);
    t->SetPixel32(1, 0, kGreen);
    t->SetPixel32(0, 1, kBlue);
    t->SetPixel32(1, 1, kWhite);
    return t;
}

// An 8 × 8 canvas seeing 8 × 8 world units around the origin: one unit per pixel, so pixel
// (4, 2) is world x 0..1, y 2..3 (counting down from the top edge at y = 4).
struct Canvas : ::testing::Test {
    RenderTexture target{8, 8};
    CanvasView view{{0.f, 0.f}, 4.f};
    Texture background{8, 8, colors::kBlue};

    // A 2 × 2 unit sprite whose top left corner is pixel (4, 2).
    CanvasSprite At42(std::shared_ptr<Texture> tex) {
        CanvasSprite s;
        s.texture = std::move(tex);
        s.position = {1.f, 1.f};
        s.size = {2.f, 2.f};
        return s;
    }
    std::array<Rgba8, 4> Block() const {  // top left, top right, bottom left, bottom right
        return {target.GetPixel32(4, 2), target.GetPixel32(5, 2), target.GetPixel32(4, 3),
                target.GetPixel32(5, 3)};
    }
};

TEST_F(Canvas, AnOpaqueSpriteCoversExactlyItsPixels) {
    CanvasSprite s = At42(Solid(2, 2, colors::kRed));
    ComposeCanvas(target, &background, {&s, 1}, view);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 4 && x <= 5 && y >= 2 && y <= 3;
            EXPECT_EQ(target.GetPixel32(x, y), inside ? kRed : kBlue) << x << ", " << y;
        }
}

TEST_F(Canvas, RotationAndFlipsMoveTheQuadrants) {
    struct Case {
        const char* what;
        float rotation;
        bool flip_x, flip_y;
        std::array<Rgba8, 4> expected;
    } cases[] = {
        {"as is", 0.f, false, false, {kRed, kGreen, kBlue, kWhite}},
        {"90 counter-clockwise", 90.f, false, false, {kGreen, kWhite, kRed, kBlue}},
        {"-270 is the same turn", -270.f, false, false, {kGreen, kWhite, kRed, kBlue}},
        {"180", 180.f, false, false, {kWhite, kBlue, kGreen, kRed}},
        {"flip x", 0.f, true, false, {kGreen, kRed, kWhite, kBlue}},
        {"flip y", 0.f, false, true, {kBlue, kWhite, kRed, kGreen}},
        {"flip both", 0.f, true, true, {kWhite, kBlue, kGreen, kRed}},
    };
    for (const Case& c : cases) {
        CanvasSprite s = At42(Quadrants());
        s.rotation = c.rotation;
        s.flipX = c.flip_x;
        s.flipY = c.flip_y;
        ComposeCanvas(target, &background, {&s, 1}, view);
        EXPECT_EQ(Block(), c.expected) << c.what;
    }
}

TEST(BlendOver, StraightAlphaOverWithExactRounding) {
    struct Case {
        Rgba8 dst, src, expected;
    } cases[] = {
        {kBlue, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},  // colour stays straight, not darkened
        {kBlue, {9, 9, 9, 0}, kBlue},
        {{10, 20, 30, 40}, kGreen, kGreen},
        {{0, 0, 255, 128}, {255, 0, 0, 128}, {170, 0, 85, 192}},
    };
    for (const Case& c : cases) EXPECT_EQ(BlendOver(c.dst, c.src), c.expected);
}

TEST_F(Canvas, TintAlphaBlendsOverTheBackground) {
    CanvasSprite s = At42(Solid(2, 2, colors::kRed));
    s.tint = {1.f, 1.f, 1.f, 0.5f};
    ComposeCanvas(target, &background, {&s, 1}, view);
    EXPECT_EQ(target.GetPixel32(4, 2), (Rgba8{128, 0, 127, 255}));
    EXPECT_EQ(target.GetPixel32(3, 2), kBlue);
}

TEST_F(Canvas, HigherSortingOrderIsDrawnOnTopWhateverTheListOrder) {
    CanvasSprite sprites[] = {At42(Solid(2, 2, colors::kRed)), At42(Solid(2, 2, colors::kGreen)),
                              At42(Solid(2, 2, colors::kWhite))};
    sprites[0].sortingOrder = 5;
    sprites[1].sortingOrder = 1;
    sprites[2].sortingOrder = 5;  // same order as red: list order decides, so white wins
    ComposeCanvas(target, nullptr, sprites, view, colors::kClear);
    EXPECT_EQ(target.GetPixel32(4, 2), kWhite);
    sprites[2].sortingOrder = 4;
    ComposeCanvas(target, nullptr, sprites, view, colors::kClear);
    EXPECT_EQ(target.GetPixel32(4, 2), kRed);
    EXPECT_EQ(target.GetPixel32(0, 0), (Rgba8{0, 0, 0, 0}));
}

TEST(CanvasBackground, StretchesPixelCentreToPixelCentre) {
    Texture background(2, 1);
    background.SetPixel32(0, 0, kRed);
    background.SetPixel32(1, 0, kBlue);
    RenderTexture target(4, 1);
    ComposeCanvas(target, &background, {}, CanvasView{});
    EXPECT_EQ(target.GetPixel32(0, 0), kRed);
    EXPECT_EQ(target.GetPixel32(3, 0), kBlue);
    const Rgba8 left = target.GetPixel32(1, 0), right = target.GetPixel32(2, 0);
    EXPECT_GT(left.r, left.b);
    EXPECT_EQ(left.r, right.b) << "the stretch is symmetric";
    EXPECT_EQ(left.b, right.r);
}

TEST(CanvasDeterminism, SameInputSamePixels) {
    auto decal = std::make_shared<Texture>(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            decal->SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 11), 90, uint8_t(x * y)});
    std::vector<CanvasSprite> stamps;
    for (int i = 0; i < 12; ++i) {
        CanvasSprite s;
        s.texture = decal;
        s.position = {-1.5f + i * 0.31f, 0.7f - i * 0.17f};
        s.size = {0.9f, 0.6f};
        s.scale = {1.f + i * 0.1f, i % 2 ? -0.8f : 1.3f};
        s.rotation = i * 33.3f;
        s.flipX = i % 3 == 0;
        s.tint = {1.f, 0.8f, 0.6f, 0.9f};
        s.sortingOrder = i % 4;
        stamps.push_back(s);
    }
    Texture background(64, 48, Color(0.2f, 0.3f, 0.4f, 1.f));
    RenderTexture a(128, 96), b(128, 96);
    const CanvasView view{{0.f, 0.f}, 1.5f};
    ComposeStats stats = ComposeCanvas(a, &background, stamps, view);
    ComposeCanvas(b, &background, stamps, view);
    EXPECT_TRUE(a.SamePixels(b));
    EXPECT_EQ(stats.spritesDrawn, 12);
    EXPECT_GT(stats.pixelsTouched, 0);
}

TEST(CanvasReadPixels, CopiesTheOverlapOfAClippedBlock) {
    Texture source(4, 4, colors::kRed);
    Texture dest(3, 3, colors::kBlue);
    EXPECT_EQ(ReadPixels(source, 2, 2, 10, 10, dest, 1, 1), 4);
    EXPECT_EQ(dest.GetPixel32(0, 0), kBlue);
    EXPECT_EQ(dest.GetPixel32(1, 1), kRed);
    EXPECT_EQ(dest.GetPixel32(2, 2), kRed);
    EXPECT_EQ(ReadPixels(source, -10, 0, 5, 5, dest), 0);
    EXPECT_TRUE(ReadPixels(source).SamePixels(source));
}

// Composes `sprites` over `start` on the one-pixel path, whose bytes must hash to `digest` (the
// pixels the compositor has always made for them), and on the vector path where the processor has
// it, which must give the same bytes and the same count of pixels touched.
void ExpectBothPathsGive(const Texture& start, const std::vector<CanvasSprite>& sprites, const CanvasView& view,
                         uint64_t digest, const char* what) {
    Texture one = start, eight = start;
    SetComposeSimd(false);
    const ComposeStats slow = ComposeOnto(one, sprites, view);
    SetComposeSimd(true);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a of the one-pixel path's bytes
    for (uint8_t v : one.pixels()) hash = (hash ^ v) * 1099511628211ull;
    EXPECT_EQ(hash, digest) << what << ": not the pixels the compositor has always made";
    EXPECT_GT(slow.pixelsTouched, 10000) << what;
    if (!ComposeSimdActive()) return;  // this processor runs the one-pixel path only
    const ComposeStats fast = ComposeOnto(eight, sprites, view);
    EXPECT_EQ(fast.pixelsTouched, slow.pixelsTouched) << what;
    const auto a = one.pixels(), b = eight.pixels();
    size_t differ = 0, first = a.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            ++differ;
            first = std::min(first, i);
        }
    EXPECT_EQ(differ, 0u) << what << ": first differing byte " << first << " (pixel " << first / 4 << ", channel "
                          << first % 4 << ")";
}

// A 97 x 64 start of random colours whose alphas lie in [low, high].
Texture Backdrop(std::mt19937& rng, uint8_t alpha_low, uint8_t alpha_high) {
    Texture start(97, 64);
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x) {
            const int span = alpha_high - alpha_low + 1;
            start.SetPixel32(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                    static_cast<uint8_t>(rng()),
                                    static_cast<uint8_t>(alpha_low + static_cast<int>(rng() % span))});
        }
    return start;
}

// The vector path gives the one-pixel path's bytes exactly, and both give the bytes saved
// liveries have always had (a digest taken before either changed): decals of random colour and
// partial alpha (so the alpha-weighted average divides), enlarged and shrunk, turned by quarter
// and odd angles, mirrored, tinted and see-through, over opaque, see-through and fully transparent
// coloured backgrounds (so "over" divides by a varying alpha too).
TEST(CanvasSimd, MatchesTheOnePixelPathBitForBit) {
    std::mt19937 rng(1234);
    auto byte = [&] { return static_cast<uint8_t>(rng() & 0xff); };
    auto unit = [&] { return static_cast<float>(rng() % 10000) / 10000.f; };
    auto noise = [&](int w, int h, bool opaque) {
        auto t = std::make_shared<Texture>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int pick = static_cast<int>(rng() % 4);
                const uint8_t a = opaque ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : byte();
                t->SetPixel32(x, y, {byte(), byte(), byte(), a});
            }
        return t;
    };
    const std::shared_ptr<Texture> decals[] = {noise(64, 64, false), noise(17, 5, false), noise(3, 3, false),
                                               noise(128, 96, true), Solid(2, 2, colors::kWhite)};
    struct Case {
        const char* what;
        uint8_t alpha_low, alpha_high;
        uint64_t digest;  // of the pixels as composed before the vector path existed
    };
    for (const Case& c : {Case{"opaque", 255, 255, 1203645859169538357ull},
                          Case{"see-through", 0, 255, 5456575904805783390ull},
                          Case{"transparent", 0, 0, 18258822484018754350ull}}) {
        const Texture start = Backdrop(rng, c.alpha_low, c.alpha_high);
        std::vector<CanvasSprite> sprites;
        for (int i = 0; i < 60; ++i) {
            CanvasSprite sprite;
            sprite.texture = decals[i % std::size(decals)];
            sprite.position = {unit() * 1.6f - 0.8f, unit() * 1.2f - 0.6f};
            sprite.size = {0.05f + unit() * 0.9f, 0.05f + unit() * 0.9f};
            sprite.scale = {i % 7 == 0 ? -1.f : 1.f, 1.f};
            sprite.rotation = i % 3 == 0 ? 90.f * static_cast<float>(i % 4) : unit() * 360.f;
            sprite.flipX = i % 5 == 0;
            sprite.flipY = i % 6 == 0;
            sprite.tint = i % 4 == 0 ? colors::kWhite : Color{unit(), unit(), unit(), i % 8 == 1 ? 0.f : unit()};
            sprite.sortingOrder = i;
            sprites.push_back(sprite);
        }
        ExpectBothPathsGive(start, sprites, {{0.05f, -0.02f}, 0.66f}, c.digest, c.what);
    }
}

// Decals as painters make them, mostly transparent around their shape (a soft disc, a ring, a
// patch in one corner, a hard disc much larger than it is drawn, nothing at all), stamped from one
// pixel across (runs far shorter than the vector path's width) to several times their size, most
// with an opaque tint: the spans a row leaves out as uncovered and the short ends of runs change
// no byte and no count against the one-pixel path and the pixels it has always made.
TEST(CanvasSimd, ShapedDecalsAndShortRunsMatchTheOnePixelPath) {
    std::mt19937 rng(77);
    auto unit = [&] { return static_cast<float>(rng() % 10000) / 10000.f; };
    auto shape = [&](int w, int h, auto alpha) {
        auto t = std::make_shared<Texture>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t->SetPixel32(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                     static_cast<uint8_t>(rng()), static_cast<uint8_t>(alpha(x, y))});
        return t;
    };
    auto from_centre = [](int x, int y, float c) { return std::hypot(x - c, y - c); };
    const std::shared_ptr<Texture> decals[] = {
        shape(48, 48, [&](int x, int y) {
            const float d = from_centre(x, y, 23.5f);
            return d < 16.f ? 255 : d < 19.f ? static_cast<int>((19.f - d) / 3.f * 255.f) : 0;
        }),
        shape(33, 33, [&](int x, int y) {
            const float d = from_centre(x, y, 16.f);
            return d >= 9.f && d <= 14.f ? 255 : 0;
        }),
        shape(50, 30, [](int x, int y) { return x >= 43 && y <= 5 ? (x == 43 ? 100 : 255) : 0; }),
        shape(16, 16, [](int, int) { return 0; }),
        shape(200, 200, [&](int x, int y) { return from_centre(x, y, 99.5f) < 90.f ? 255 : 0; }),
        shape(9, 1, [](int x, int) { return x * 30; }),
    };
    struct Case {
        const char* what;
        uint8_t alpha_low, alpha_high;
        uint64_t digest;  // of the pixels as composed before rows were cut to what decals cover
    };
    for (const Case& c : {Case{"opaque", 255, 255, 3496363376450552119ull},
                          Case{"see-through", 0, 255, 1125754337751253294ull}}) {
        const Texture start = Backdrop(rng, c.alpha_low, c.alpha_high);
        std::vector<CanvasSprite> sprites;
        for (int i = 0; i < 90; ++i) {
            CanvasSprite sprite;
            sprite.texture = decals[i % std::size(decals)];
            sprite.position = {unit() * 2.2f - 1.1f, unit() * 1.6f - 0.8f};  // some hang over the edges
            const float side = i % 3 == 0 ? 0.02f + 0.12f * unit() : 0.1f + 1.1f * unit();
            sprite.size = {side, side * (0.6f + 0.8f * unit())};
            sprite.rotation = i % 4 == 0 ? 90.f * static_cast<float>(i % 3) : unit() * 360.f;
            sprite.flipY = i % 5 == 0;
            sprite.tint = i % 6 == 0 ? colors::kWhite : Color{unit(), unit(), unit(), i % 3 == 1 ? unit() : 1.f};
            sprite.sortingOrder = i;
            sprites.push_back(sprite);
        }
        ExpectBothPathsGive(start, sprites, {{0.f, 0.f}, 0.66f}, c.digest, c.what);
    }
}

// A rebuild large enough to be split into bands on the worker threads gives the bytes, the stats
// and the changed block of one thread drawing it all, whatever the split and on either path.
TEST(CanvasBands, ThreadedComposeMatchesOneThreadBitForBit) {
    std::mt19937 rng(99);
    auto unit = [&] { return static_cast<float>(rng() % 10000) / 10000.f; };
    auto decal = std::make_shared<Texture>(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            decal->SetPixel32(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                     static_cast<uint8_t>(rng()), static_cast<uint8_t>(x < 4 ? 0 : rng() % 256)});
    std::vector<CanvasSprite> sprites;
    for (int i = 0; i < 400; ++i) {
        CanvasSprite sprite;
        sprite.texture = i % 5 == 0 ? Solid(3, 3, colors::kGreen) : decal;
        sprite.position = {unit() * 2.2f - 1.1f, unit() * 2.2f - 1.1f};  // some hang over the edges
        sprite.size = {0.1f + unit() * 0.4f, 0.1f + unit() * 0.4f};
        sprite.rotation = unit() * 360.f;
        sprite.flipY = i % 3 == 0;
        sprite.tint = {1.f, unit(), unit(), 0.3f + 0.7f * unit()};
        sprite.sortingOrder = i % 9;
        sprites.push_back(sprite);
    }
    const CanvasView view{{0.f, 0.f}, 1.f};
    Texture start(301, 257, Color(0.1f, 0.5f, 0.9f, 0.6f));  // odd sizes: uneven bands
    for (bool simd : {false, true}) {
        SetComposeSimd(simd);
        Texture one = start;
        SetComposeBandLimit(1);
        const uint64_t before = one.version();
        const ComposeStats alone = ComposeOnto(one, sprites, view);
        TexelRect alone_block;
        ASSERT_TRUE(one.ChangedOnlyIn(before, alone_block));
        for (int threads : {0, 3}) {
            SetComposeBandLimit(threads);
            Texture banded = start;
            const uint64_t start_version = banded.version();
            const ComposeStats stats = ComposeOnto(banded, sprites, view);
            EXPECT_TRUE(banded.SamePixels(one)) << "simd " << simd << ", threads " << threads;
            EXPECT_EQ(stats.pixelsTouched, alone.pixelsTouched);
            EXPECT_EQ(stats.spritesDrawn, alone.spritesDrawn);
            TexelRect block;
            ASSERT_TRUE(banded.ChangedOnlyIn(start_version, block));
            EXPECT_EQ(block, alone_block);
        }
    }
    SetComposeBandLimit(0);
    SetComposeSimd(true);
}

// What a compose marks changed is the box of what it drew, so the GPU copy takes only that.
TEST_F(Canvas, ComposeMarksOnlyTheSpritesBoxChanged) {
    target.SetPixels(background.pixels());
    const uint64_t before = target.version();
    ComposeOnto(target, std::vector<CanvasSprite>{At42(Solid(2, 2, colors::kRed))}, view);
    TexelRect block;
    ASSERT_TRUE(target.ChangedOnlyIn(before, block));
    // The sprite's pixels (4..5, 2..3) and the one-pixel margin of its soft edge.
    EXPECT_EQ(block, (TexelRect{3, 1, 7, 5}));
    EXPECT_EQ(target.GetPixel32(4, 2), kRed);
}

}  // namespace
}  // namespace ts
