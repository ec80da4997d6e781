// A scene's load as the player waits for it: a fresh engine (in-memory store, a save folder for the
// picture cache), the scene built and its first frame run, the engine torn down, which waits for the
// picture workers' pictures in hand. The menu's load is the baseline. "Cold" starts each load with
// an empty cache (a first start); "warm" keeps what the previous loads left there. The quit is timed
// on its own too.
#include <filesystem>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "scenes/game_scenes.h"

namespace {

std::filesystem::path MakeSaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ts-load-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void LoadOnce(const std::filesystem::path& save, const char* scene) {
    ts::EngineConfig config{1};
    config.data_dir = save;
    ts::Engine engine(std::move(config));
    ts::RegisterGameScenes(engine);
    if (!engine.Boot(scene)) return;
    engine.Frame(1.f / 60);
}

void BM_SceneLoad(benchmark::State& state, const char* scene, bool warm) {
    ts::Log::SetEcho(false);
    const std::filesystem::path save = MakeSaveFolder();
    if (warm) LoadOnce(save, scene);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(save / "Cache");
            state.ResumeTiming();
        }
        LoadOnce(save, scene);
    }
    std::filesystem::remove_all(save);
}

// The quit alone: the scene loaded and its first frame run outside the timing, then the engine torn
// down while the picture workers are busy with the scene's pictures (cold) or reading them (warm).
// The menu, which prepares no pictures, is the baseline.
void BM_SceneQuit(benchmark::State& state, const char* scene, bool warm) {
    ts::Log::SetEcho(false);
    const std::filesystem::path save = MakeSaveFolder();
    if (warm) LoadOnce(save, scene);
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) std::filesystem::remove_all(save / "Cache");
        std::optional<ts::Engine> engine;
        ts::EngineConfig config{1};
        config.data_dir = save;
        engine.emplace(std::move(config));
        ts::RegisterGameScenes(*engine);
        if (engine->Boot(scene)) engine->Frame(1.f / 60);
        state.ResumeTiming();
        engine.reset();
    }
    std::filesystem::remove_all(save);
}

BENCHMARK_CAPTURE(BM_SceneQuit, Menu_Baseline, "Menu", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneQuit, Garage_Cold, "Garage", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneQuit, Garage_Warm, "Garage", true)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_SceneLoad, Menu_Baseline, "Menu", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, Garage_Cold, "Garage", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, Garage_Warm, "Garage", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, Track1_Cold, "Track1", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, Track1_Warm, "Track1", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, City_Cold, "City", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneLoad, City_Warm, "City", true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
