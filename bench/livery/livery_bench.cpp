// The livery painter's costs next to a plain copy of the canvas pixels, in the same run.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/canvas_compositor.h"
#include "platform/render/png_codec.h"
#include "garage/brush_cursor_overlay.h"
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

// A painted part as the cursor overlay cuts it: a 64 x 64 grid of quads (8,192 triangles, about a
// car body's painted panels) whose texture coordinates span the livery.
const ts::Mesh& BodyGrid() {
    static const ts::Mesh mesh = [] {
        constexpr int kCells = 64;
        ts::Mesh m;
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uv;
        for (int y = 0; y <= kCells; ++y)
            for (int x = 0; x <= kCells; ++x) {
                const float u = static_cast<float>(x) / kCells, v = static_cast<float>(y) / kCells;
                positions.push_back({u * 2.f - 1.f, v * 2.f - 1.f, 0.05f * std::sin(u * 6.f)});
                uv.push_back({u, v});
            }
        std::vector<uint32_t> indices;
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                const uint32_t a = static_cast<uint32_t>(y * (kCells + 1) + x), b = a + 1;
                const uint32_t c = a + kCells + 1, d = c + 1;
                for (uint32_t i : {a, c, d, a, d, b}) indices.push_back(i);
            }
        m.SetVertices(std::move(positions));
        m.SetUv(std::move(uv));
        m.SetTriangles(std::move(indices));
        m.RecalculateNormals();
        return m;
    }();
    return mesh;
}

// One tap: the new stamp drawn over the canvas (only its box marked for the GPU) and the cursor,
// which follows the pointer, cut anew from the painted body for the overlay.
void BM_OneStamp(benchmark::State& state) {
    ts::LiveryCanvas canvas;
    canvas.SetTarget(std::make_shared<ts::RenderTexture>(kSide, kSide, false));
    ts::Texture background(kSide, kSide, ts::colors::kWhite);
    std::vector<ts::CanvasSprite> stamps;
    ts::CanvasSprite cursor = Stamp(9999);
    const int painted_submeshes[] = {0};
    const ts::PaintedTriangles painted(BodyGrid(), painted_submeshes);  // filed once per mesh
    canvas.Present(View(), &background, stamps);
    int i = 0;
    size_t patch = 0;
    for (auto _ : state) {
        if (stamps.size() >= 1000) {
            state.PauseTiming();
            stamps.clear();
            canvas.Present(View(), &background, stamps);
            state.ResumeTiming();
        }
        stamps.push_back(Stamp(i++));
        cursor.position = stamps.back().position;
        canvas.Present(View(), &background, stamps);
        patch += ts::CutCursorPatch(BodyGrid(), painted, cursor, View(), 1.f, 0.001f).indices.size();
    }
    benchmark::DoNotOptimize(patch);
}
BENCHMARK(BM_OneStamp);

// What a tap cost while the cursor was drawn into the canvas: the stamp over a copy of the canvas
// without the cursor, then that copy's boxes (the stamp's and the old cursor's) put back into the
// shown picture and the cursor drawn over it, on one thread as then, all in the same run.
void BM_OneStampCursorInCanvas(benchmark::State& state) {
    ts::SetComposeBandLimit(1);
    ts::Texture layer(kSide, kSide, ts::colors::kWhite), shown(kSide, kSide, ts::colors::kWhite);
    ts::CanvasSprite cursor = Stamp(9999);
    auto box = [](const ts::CanvasSprite& s) {
        const int half = static_cast<int>(0.075f * kSide) + 2;  // a turned stamp's half box
        const int x = static_cast<int>((s.position.x + 0.5f) * kSide), y = static_cast<int>((0.5f - s.position.y) * kSide);
        return std::array<int, 4>{x - half, y - half, 2 * half, 2 * half};
    };
    int i = 0;
    for (auto _ : state) {
        const ts::CanvasSprite stamp = Stamp(i++);
        ts::ComposeOnto(layer, std::span(&stamp, 1), View());
        const auto old_cursor = box(cursor);
        cursor.position = stamp.position;
        for (const auto& b : {box(stamp), old_cursor})
            ts::ReadPixels(layer, b[0], b[1], b[2], b[3], shown, b[0], b[1]);
        ts::ComposeOnto(shown, std::span(&cursor, 1), View());
        if (i == 1000) {
            state.PauseTiming();
            layer.Fill(ts::colors::kWhite);
            i = 0;
            state.ResumeTiming();
        }
    }
    ts::SetComposeBandLimit(0);
}
BENCHMARK(BM_OneStampCursorInCanvas);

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
// insides, one thread): what the painter paid before, measured in the same run.
void BM_BakeThousandStampsOnePixelPath(benchmark::State& state) {
    ts::SetComposeSimd(false);
    ts::SetComposeBandLimit(1);
    BM_BakeThousandStamps(state);
    ts::SetComposeBandLimit(0);
    ts::SetComposeSimd(true);
}
BENCHMARK(BM_BakeThousandStampsOnePixelPath)->Unit(benchmark::kMillisecond);

// The same rebuild on the calling thread alone (no bands on the workers).
void BM_BakeThousandStampsOneThread(benchmark::State& state) {
    ts::SetComposeBandLimit(1);
    BM_BakeThousandStamps(state);
    ts::SetComposeBandLimit(0);
}
BENCHMARK(BM_BakeThousandStampsOneThread)->Unit(benchmark::kMillisecond);

void BM_OneStampOnePixelPath(benchmark::State& state) {
    ts::SetComposeSimd(false);
    ts::SetComposeBandLimit(1);
    BM_OneStamp(state);
    ts::SetComposeBandLimit(0);
    ts::SetComposeSimd(true);
}
BENCHMARK(BM_OneStampOnePixelPath);

// The floor under a stamp: its box blended onto the canvas with one texel per pixel, no rotation
// and no filtering.
void BlendPlain(uint8_t* dst, const ts::Texture& decal, int i) {
    const int side = static_cast<int>(0.1f * kSide);  // a stamp's size in pixels
    const uint8_t* src = decal.pixels().data();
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

// The floor under the bake: the background copied and the same stamps blended plainly, on one
// thread.
void BM_BaselineBlendThousandStamps(benchmark::State& state) {
    ts::Texture background(kSide, kSide, ts::colors::kWhite), target(kSide, kSide);
    const ts::Texture& decal = *Decal();
    for (auto _ : state) {
        std::memcpy(target.MutablePixels().data(), background.pixels().data(), background.pixels().size());
        uint8_t* dst = target.MutablePixels().data();
        for (int i = 0; i < 1000; ++i) BlendPlain(dst, decal, i);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineBlendThousandStamps)->Unit(benchmark::kMillisecond);

void BM_BaselineBlendOneStamp(benchmark::State& state) {
    ts::Texture target(kSide, kSide, ts::colors::kWhite);
    const ts::Texture& decal = *Decal();
    uint8_t* dst = target.MutablePixels().data();
    int i = 0;
    for (auto _ : state) {
        BlendPlain(dst, decal, i);
        i = (i + 1) % 1000;
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineBlendOneStamp);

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
