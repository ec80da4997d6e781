// What the picture cache saves and costs: reading one full livery's entry against drawing the
// livery (the entry is worth keeping only while reading it is clearly quicker), writing one, the
// bare file read as the floor under reading, and the whole cache drawn and written as a first
// start leaves it, with its size on disk.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/body_atlas.h"
#include "assets/meshes/livery_textures.h"
#include "assets/meshes/picture_cache.h"
#include "platform/core/log.h"
#include "platform/engine/object_templates.h"
#include "platform/store/atomic_file.h"

namespace ts {
namespace {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ts-picture-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string LiveryKey(int index) {
    return std::string("Livery/") + LiveryName(index);
}

void BM_DrawLivery(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(LiveryName(index));
    for (auto _ : state) {
        Texture t = MakeLivery(index);
        benchmark::DoNotOptimize(t.pixels().data());
    }
}
BENCHMARK(BM_DrawLivery)->DenseRange(0, kLiveryCount - 1)->Unit(benchmark::kMillisecond);

void BM_ReadLiveryEntry(benchmark::State& state) {
    Log::SetEcho(false);
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(LiveryName(index));
    ScratchFolder scratch;
    const PictureCache cache(scratch.path() / "Cache");
    cache.Write(LiveryKey(index), MakeLivery(index));
    for (auto _ : state) {
        std::optional<Texture> kept = cache.Read(LiveryKey(index), kBodyAtlasSize, kBodyAtlasSize);
        if (!kept) state.SkipWithError("the entry did not read");
        benchmark::DoNotOptimize(kept->pixels().data());
    }
    state.counters["entry_KB"] =
        static_cast<double>(std::filesystem::file_size(cache.PathFor(LiveryKey(index), kBodyAtlasSize, kBodyAtlasSize))) /
        1024.0;
}
BENCHMARK(BM_ReadLiveryEntry)->DenseRange(0, kLiveryCount - 1)->Unit(benchmark::kMillisecond);

// Keeping a drawn livery: what the thread that drew it pays on top of the drawing.
void BM_WriteLiveryEntry(benchmark::State& state) {
    Log::SetEcho(false);
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(LiveryName(index));
    ScratchFolder scratch;
    const PictureCache cache(scratch.path() / "Cache");
    const Texture livery = MakeLivery(index);
    for (auto _ : state)
        if (!cache.Write(LiveryKey(index), livery)) state.SkipWithError("the entry was not written");
}
BENCHMARK(BM_WriteLiveryEntry)->DenseRange(0, kLiveryCount - 1, 3)->Unit(benchmark::kMillisecond);

// The floor: the entry's bytes read from the file, nothing checked or unpacked.
void BM_ReadLiveryFileOnly(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    state.SetLabel(LiveryName(index));
    ScratchFolder scratch;
    const PictureCache cache(scratch.path() / "Cache");
    cache.Write(LiveryKey(index), MakeLivery(index));
    const std::filesystem::path path = cache.PathFor(LiveryKey(index), kBodyAtlasSize, kBodyAtlasSize);
    std::string error;
    for (auto _ : state) {
        auto bytes = ReadRegularFile(path, 64ull << 20, &error);
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(BM_ReadLiveryFileOnly)->DenseRange(0, kLiveryCount - 1, 3)->Unit(benchmark::kMillisecond);

// Every generated picture drawn and kept, as a first start of every scene leaves the cache.
void BM_FillWholeCache(benchmark::State& state) {
    Log::SetEcho(false);
    uint64_t bytes = 0, liveries = 0;
    for (auto _ : state) {
        ScratchFolder scratch;
        {
            Resources resources;
            UsePictureCache(resources, scratch.path() / "Cache");
            RegisterTextures(resources);
        }
        state.PauseTiming();
        bytes = liveries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path() / "Cache")) {
            bytes += entry.file_size();
            if (entry.path().filename().string().rfind("Livery-", 0) == 0) liveries += entry.file_size();
        }
        state.ResumeTiming();
    }
    state.counters["cache_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["liveries_MB"] = static_cast<double>(liveries) / (1 << 20);
}
BENCHMARK(BM_FillWholeCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace ts
