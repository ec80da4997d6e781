// The livery painter's costs next to a plain copy of the canvas pixels, in the same run.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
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

// The same bake and the same stamp through the one-pixel-at-a-time path only (no vector
// insides): what the painter paid before, measured in the same run.
void BM_BakeThousandStampsOnePixelPath(benchmark::State& state) {
    ts::SetComposeSimd(false);
    BM_BakeThousandStamps(state);
    ts::SetComposeSimd(true);
}
BENCHMARK(BM_BakeThousandStampsOnePixelPath)->Unit(benchmark::kMillisecond);

void BM_OneStampOnePixelPath(benchmark::State& state) {
    ts::SetComposeSimd(false);
    BM_OneStamp(state);
    ts::SetComposeSimd(true);
}
BENCHMARK(BM_OneStampOnePixelPath);

// The floor under the bake: the same stamps' boxes blended onto the canvas with one texel per
// pixel, no rotation and no filtering.
void BM_BaselineBlendThousandStamps(benchmark::State& state) {
    ts::Texture background(kSide, kSide, ts::colors::kWhite), target(kSide, kSide);
    const ts::Texture& decal = *Decal();
    const int side = static_cast<int>(0.1f * kSide);  // a stamp's size in pixels
    for (auto _ : state) {
        std::memcpy(target.MutablePixels().data(), background.pixels().data(), background.pixels().size());
        uint8_t* dst = target.MutablePixels().data();
        const uint8_t* src = decal.pixels().data();
        for (int i = 0; i < 1000; ++i) {
            const ts::CanvasSprite s = Stamp(i);
            const int x0 = static_cast<int>((s.position.x + 0.5f) * kSide) - side / 2;
            const int y0 = static_cast<int>((0.5f - s.position.y) * kSide) - side / 2;
            for (int y = std::max(0, y0); y < std::min(kSide, y0 + side); ++y)
                for (int x = std::max(0, x0); x < std::min(kSide, x0 + side); ++x) {
                    const uint8_t* t = src + (static_cast<size_t>((y - y0) * 256 / side) * 256 + (x - x0) * 256 / side) * 4;
                    uint8_t* d = dst + (static_cast<size_t>(y) * kSide + x) * 4;
                    const uint32_t a = t[3], keep = 255 - a;
                    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((t[c] * a + d[c] * keep + 127) / 255);
                }
        }
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineBlendThousandStamps)->Unit(benchmark::kMillisecond);

// The floor under the encode: zlib's fastest level over the same bytes, no PNG around them.
void BM_BaselineZlibLevel1(benchmark::State& state) {
    const ts::Texture livery = Livery();
    const auto pixels = livery.pixels();
    std::vector<Bytef> out(compressBound(static_cast<uLong>(pixels.size())));
    uLongf bytes = 0;
    for (auto _ : state) {
        bytes = static_cast<uLongf>(out.size());
        compress2(out.data(), &bytes, pixels.data(), static_cast<uLong>(pixels.size()), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BaselineZlibLevel1)->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& state) {
    const ts::Texture livery = Livery();
    size_t bytes = 0;
    for (auto _ : state) bytes = ts::EncodePng(livery).size();
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

// What a save costs the main thread now: handing the baked picture to the worker that encodes and
// writes it (the file itself is waited for outside the timing).
void BM_PngSaveHandOff(benchmark::State& state) {
    const auto livery = std::make_shared<const ts::Texture>(Livery());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ts_livery_bench";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        auto done = ts::SavePngFileAtomicAsync(folder / "Livery_00.png", livery);
        state.PauseTiming();
        if (!done.get().empty()) state.SkipWithError("the livery could not be written");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PngSaveHandOff)->Unit(benchmark::kMillisecond);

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
