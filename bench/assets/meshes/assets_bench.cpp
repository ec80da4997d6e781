// Generating the cars and pictures, each against a baseline that only moves the same amount of
// data: building all six cars with every part must stay well under 100 ms.

#include <vector>

#include <benchmark/benchmark.h>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// Times building the cars' meshes, creating a car from meshes already cached, and generating the
// pictures. The two generating benchmarks each have a baseline sized from the real assets: Count
// adds up the vertices and indices of a car's parts, and TotalPixels adds up the picture sizes.
// The baselines take these totals before their timed loops, so only the copying or filling is
// measured. If a new kind of part is left out of Count, the copy baseline shrinks with no other
// sign.
struct Totals {
    size_t vertices = 0;
    size_t indices = 0;
};

Totals Count(const CarMeshSet& s) {
    Totals t;
    // The pointer is used without a check, so each part of the set, kit slots and rims included,
    // must hold a mesh.
    auto add = [&](const std::shared_ptr<Mesh>& m) {
        t.vertices += m->vertices().size();
        t.indices += m->AllTriangles().size();
    };
    for (const auto& m : {s.body, s.glass, s.interior, s.head_lamps, s.tail_lamps, s.windshield_decal,
                          s.plate, s.tyre_left, s.tyre_right})
        add(m);
    for (const auto& slot : s.kit)
        for (const auto& m : slot) add(m);
    for (const auto& m : s.rim_left) add(m);
    for (const auto& m : s.rim_right) add(m);
    return t;
}

void BM_BuildAllSixCars(benchmark::State& state) {
    Totals totals;
    for (auto _ : state) {
        // Starting again from zero makes the counters describe one pass over the cars, not the sum
        // of all iterations.
        totals = {};
        for (int car = 0; car < CarCount(); ++car) {
            CarMeshSet set = BuildCarMeshSet(car);
            Totals t = Count(set);
            totals.vertices += t.vertices;
            totals.indices += t.indices;
            benchmark::DoNotOptimize(set.body.get());
        }
    }
    state.counters["vertices"] = static_cast<double>(totals.vertices);
    state.counters["triangles"] = static_cast<double>(totals.indices / 3);
}
BENCHMARK(BM_BuildAllSixCars)->Unit(benchmark::kMillisecond);

// Baseline: the same vertex and index counts copied into fresh meshes.
void BM_CopySameVertexCount(benchmark::State& state) {
    Totals totals;
    for (int car = 0; car < CarCount(); ++car) {
        Totals t = Count(BuildCarMeshSet(car));
        totals.vertices += t.vertices;
        totals.indices += t.indices;
    }
    const std::vector<glm::vec3> positions(totals.vertices, glm::vec3(1.f)),
        normals(totals.vertices, glm::vec3(0, 1, 0));
    const std::vector<glm::vec2> uvs(totals.vertices, glm::vec2(0.5f));
    std::vector<uint32_t> indices(totals.indices);
    // The remainder keeps each index inside the vertex array: with 5 vertices, index 7 becomes 2.
    // There must be at least one vertex whenever there are indices.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i % totals.vertices);
    for (auto _ : state) {
        // A new mesh in each iteration makes the copy pay for its storage every time, as building
        // a car does.
        Mesh mesh;
        mesh.SetVertices(positions);
        mesh.SetNormals(normals);
        mesh.SetUv(uvs);
        mesh.SetTriangles(indices);
        benchmark::DoNotOptimize(mesh.vertexCount());
    }
    state.counters["vertices"] = static_cast<double>(totals.vertices);
}
BENCHMARK(BM_CopySameVertexCount)->Unit(benchmark::kMillisecond);

// One more instance of a car whose meshes are cached: objects and materials only.
void BM_InstantiateCachedCar(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register({"Bench", [](Scene&) {}});
    engine.Boot("Bench");
    Scene& scene = engine.activeScene();
    // Asking for each car's meshes once fills the cache, so the loop does not time their building.
    for (int car = 0; car < CarCount(); ++car) CarMeshes(engine.resources(), car);
    int car = 0;
    for (auto _ : state) {
        GameObject& root = BuildCar(scene, car);
        car = (car + 1) % CarCount();
        // Removal is kept off the clock, and it stops the scene from growing as the iterations add
        // up.
        state.PauseTiming();
        scene.Destroy(root);
        scene.FreeDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCachedCar)->Unit(benchmark::kMicrosecond);

size_t TotalPixels(Resources& res) {
    size_t pixels = 0;
    for (const auto& name : AssetTextureNames()) {
        auto t = AssetTexture(res, name);
        pixels += static_cast<size_t>(t->width()) * static_cast<size_t>(t->height());
    }
    // The last term adds a fixed 2 × 6 × 64 × 64 = 49,152 pixels on top of the named textures.
    return pixels + 2u * 6u * 64u * 64u;
}

void BM_GenerateEveryPicture(benchmark::State& state) {
    for (auto _ : state) {
        // New resources in each iteration keep pictures from being reused between rounds.
        Resources res;
        RegisterTextures(res);
        benchmark::DoNotOptimize(res.Load<Texture>("Livery/Plain").get());
    }
}
BENCHMARK(BM_GenerateEveryPicture)->Unit(benchmark::kMillisecond);

// Baseline: filling the same number of pixels with one colour.
void BM_FillSamePixelCount(benchmark::State& state) {
    Resources probe;
    const size_t pixels = TotalPixels(probe);
    const int side = 1024;
    // The division rounds down, so one more row covers the remainder: 1,500,000 pixels give 1464 +
    // 1 rows, which hold 1,500,160.
    const int rows = static_cast<int>(pixels / side) + 1;
    for (auto _ : state) {
        Texture t(side, rows, colors::kWhite);
        benchmark::DoNotOptimize(t.pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_FillSamePixelCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ts
