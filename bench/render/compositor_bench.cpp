// The livery bake: 50 decal stamps composed over a 1024 × 1024 body texture, measured against the
// floor of any bake, a plain copy of the same pixels into the canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/canvas_compositor.h"

namespace {

constexpr int kCanvas = 1024;
constexpr int kStamps = 50;

ts::Texture Background() {
    ts::Texture t(kCanvas, kCanvas);
    auto px = t.MutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // i counts bytes, four to a pixel and 4,096 to a row, so red is the row and green a
        // quarter of the column, both wrapping at 256: the pixel at x 100, y 300 gets red 44 and
        // green 25.
        px[i] = static_cast<uint8_t>(i >> 12);
        px[i + 1] = static_cast<uint8_t>(i >> 4);
        px[i + 2] = 128;
        px[i + 3] = 255;
    }
    return t;
}

// A 128 × 128 decal: an opaque disc with a soft edge, transparent corners.
std::shared_ptr<ts::Texture> Decal() {
    auto t = std::make_shared<ts::Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // 63.5 is the midpoint between texels 63 and 64, which keeps the disc symmetric.
            const float dx = x - 63.5f, dy = y - 63.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha stays 1 up to distance 63 and reaches 0 at 64, so the soft edge is one texel
            // wide: at 63.5 it is 0.5.
            const float a = std::clamp(64.f - d, 0.f, 1.f);
            t->SetPixel(x, y, {x / 127.f, y / 127.f, 0.3f, a});
        }
    return t;
}

// Stamps as a player leaves them: 100 to 300 pixels across, turned, some tinted see-through.
std::vector<ts::CanvasSprite> Stamps(bool quarter_turns_only) {
    auto decal = Decal();
    std::vector<ts::CanvasSprite> out;
    for (int i = 0; i < kStamps; ++i) {
        ts::CanvasSprite s;
        s.texture = decal;
        // Ten columns by five rows, so stamp 23 lands at about (-0.3, 0). Columns are 0.2 apart,
        // no more than the smallest stamp's width, so stamps pile up on their neighbours.
        s.position = {-0.9f + (i % 10) * 0.2f, -0.8f + (i / 10) * 0.4f};
        const float size = 0.2f + (i % 5) * 0.1f;  // world units; the canvas is 2 units tall
        s.size = {size, size};
        // The free angles run past a full turn, up to 833 degrees for stamp 49.
        s.rotation = quarter_turns_only ? (i % 4) * 90.f : i * 17.f;
        s.flipX = i % 3 == 0;
        s.tint = {1.f, 1.f, 1.f, i % 2 ? 1.f : 0.7f};
        s.sortingOrder = i;
        out.push_back(s);
    }
    return out;
}

void BM_PlainCopyBaseline(benchmark::State& state) {
    const ts::Texture background = Background();
    ts::RenderTexture canvas(kCanvas, kCanvas);
    for (auto _ : state) {
        canvas.SetPixels(background.pixels());
        benchmark::DoNotOptimize(canvas.pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kCanvas} * kCanvas * 4);
}
BENCHMARK(BM_PlainCopyBaseline)->Unit(benchmark::kMillisecond);

// The background and stamps are built before the loop, so only the compose is timed; the flag
// changes the rotations alone, so the two benchmarks differ in nothing else.
void ComposeBench(benchmark::State& state, bool quarter_turns_only) {
    const ts::Texture background = Background();
    const std::vector<ts::CanvasSprite> stamps = Stamps(quarter_turns_only);
    ts::RenderTexture canvas(kCanvas, kCanvas);
    const ts::CanvasView view{{0.f, 0.f}, 1.f};
    ts::ComposeStats stats;
    for (auto _ : state) {
        // Assigned, not added up, so the counters below describe a single compose however many
        // iterations ran.
        stats = ts::ComposeCanvas(canvas, &background, stamps, view);
        benchmark::DoNotOptimize(canvas.pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["stamps"] = stats.spritesDrawn;
    state.counters["stamp_pixels"] = static_cast<double>(stats.pixelsTouched);
    state.SetBytesProcessed(state.iterations() * int64_t{kCanvas} * kCanvas * 4);
}

void BM_Compose50Stamps(benchmark::State& state) {
    ComposeBench(state, false);
}
BENCHMARK(BM_Compose50Stamps)->Unit(benchmark::kMillisecond);

void BM_Compose50StampsQuarterTurns(benchmark::State& state) {
    ComposeBench(state, true);
}
BENCHMARK(BM_Compose50StampsQuarterTurns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
