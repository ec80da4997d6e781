// A race track's headless frame (every component's logic and one physics step) with the player's
// car driving in circles and ten parked cars, against the same track's world copied into bare
// Bullet and stepped in the same run. The track's figure is what a frame costs the game before
// any drawing; the baseline is the floor the physics library alone sets for that world.

#include <benchmark/benchmark.h>

#include "bench/bare_bullet_world.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "scenes/game_scenes.h"

namespace {

// Track1 booted, the player's car circling at full throttle and full lock on the flat ground.
struct Track {
    ts::Engine engine{ts::EngineConfig{3}};
    bool ok = false;
    Track() {
        ts::Log::SetEcho(false);
        ts::RegisterGameScenes(engine);
        if (!engine.Boot("Track1")) return;
        const float dt = engine.time().fixedDeltaTime;
        for (int i = 0; i < 120; ++i) engine.Frame(dt);
        engine.input().FeedKey(ts::KeyCode::W, true);
        engine.input().FeedKey(ts::KeyCode::D, true);
        for (int i = 0; i < 120; ++i) engine.Frame(dt);
        ok = true;
    }
};

void TrackFrame(benchmark::State& state) {
    Track track;
    if (!track.ok) {
        state.SkipWithError("the track did not load");
        return;
    }
    const float dt = track.engine.time().fixedDeltaTime;
    for (auto _ : state) track.engine.Frame(dt);
}
BENCHMARK(TrackFrame)->Unit(benchmark::kMicrosecond);

void BareBulletTrack(benchmark::State& state) {
    Track track;
    if (!track.ok) {
        state.SkipWithError("the track did not load");
        return;
    }
    ts::bench::BareWorldCopy bare(track.engine);
    for (int i = 0; i < 20; ++i) bare.Step();
    for (auto _ : state) bare.Step();
}
BENCHMARK(BareBulletTrack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
