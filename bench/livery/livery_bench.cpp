// The livery painter's costs next to a plain copy of the canvas pixels, in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/canvas_compositor.h"
#include "platform/render/png_codec.h"
#include "garage/livery_canvas.h"

namespace {

constexpr int kSide = 1024;

std::shared_ptr<const ts::Texture> Decal() {
    static auto decal = [] {
        auto t = std::make_shared<ts::Texture>(256, 256, ts::colors::kClear);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if ((x - 128) * (x - 128) + (y - 128) * (y - 128) < 120 * 120)
                    t->SetPixel32(x, y, {255, 255, 255, 255});
        return t;
    }();
    return decal;
}

ts::CanvasSprite Stamp(int i) {
    ts::CanvasSprite s;
    s.texture = Decal();
    s.position = {static_cast<float>((i * 37) % 100) / 100.f - 0.5f,
                  static_cast<float>((i * 53) % 100) / 100.f - 0.5f};
    s.size = {0.1f, 0.1f};
    s.rotation = static_cast<float>(i * 17 % 360);
    s.tint = {1.f, static_cast<float>(i % 7) / 7.f, 0.2f, 1.f};
    s.sortingOrder = i;
    return s;
}

ts::CanvasView View() {
    ts::CanvasView v;
    v.orthographicSize = 0.5f;
    return v;
}

ts::Texture Livery() {
    ts::Texture t(kSide, kSide, ts::colors::kWhite);
    std::vector<ts::CanvasSprite> stamps;
    for (int i = 0; i < 200; ++i) stamps.push_back(Stamp(i));
    ts::ComposeOnto(t, stamps, View());
    return t;
}

void BM_BaselineCopyCanvas(benchmark::State& state) {
    ts::Texture from(kSide, kSide, ts::colors::kWhite), to(kSide, kSide);
    for (auto _ : state) {
        std::memcpy(to.MutablePixels().data(), from.pixels().data(), from.pixels().size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.pixels().size()));
}
BENCHMARK(BM_BaselineCopyCanvas);

// One tap: the painter's canvas draws the new stamp and the cursor over their own boxes.
void BM_OneStamp(benchmark::State& state) {
    ts::LiveryCanvas canvas;
    canvas.SetTarget(std::make_shared<ts::RenderTexture>(kSide, kSide, false));
    ts::Texture background(kSide, kSide, ts::colors::kWhite);
    std::vector<ts::CanvasSprite> stamps;
    ts::CanvasSprite cursor = Stamp(9999);
    canvas.Present(View(), &background, stamps, &cursor);
    int i = 0;
    for (auto _ : state) {
        if (stamps.size() >= 1000) {
            state.PauseTiming();
            stamps.clear();
            canvas.Present(View(), &background, stamps, &cursor);
            state.ResumeTiming();
        }
        stamps.push_back(Stamp(i++));
        cursor.position = stamps.back().position;
        canvas.Present(View(), &background, stamps, &cursor);
    }
}
BENCHMARK(BM_OneStamp);

// The bake at capacity: background and 1,000 stamps composed, then copied out as the livery.
void BM_BakeThousandStamps(benchmark::State& state) {
    ts::Texture background(kSide, kSide, ts::colors::kWhite), target(kSide, kSide);
    std::vector<ts::CanvasSprite> stamps;
    for (int i = 0; i < 1000; ++i) stamps.push_back(Stamp(i));
    for (auto _ : state) {
        ts::ComposeCanvas(target, &background, stamps, View());
        ts::Texture baked = ts::ReadPixels(target);
        benchmark::DoNotOptimize(baked.pixels().data());
    }
}
BENCHMARK(BM_BakeThousandStamps)->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& state) {
    const ts::Texture livery = Livery();
    size_t bytes = 0;
    for (auto _ : state) bytes = ts::EncodePng(livery).size();
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
    const std::vector<uint8_t> png = ts::EncodePng(Livery());
    for (auto _ : state) {
        ts::PngResult r = ts::DecodePng(png);
        benchmark::DoNotOptimize(r.texture->pixels().data());
    }
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
