// A race track's headless frame (every component's logic and one physics step) with the player's
// car driving in circles and ten parked cars, against the same track's world copied into bare
// Bullet and stepped in the same run. The track's figure is what a frame costs the game before
// any drawing; the baseline is the floor the physics library alone sets for that world.

#include <benchmark/benchmark.h>

#include "bench/bare_bullet_world.h"
#include "bench/driving_scene.h"
#include "platform/engine/engine.h"
#include "scenes/game_scenes.h"

namespace {

void TrackFrame(benchmark::State& state) {
    ts::bench::DrivingScene track("Track1");
    if (!track.ok) {
        state.SkipWithError("the track did not load");
        return;
    }
    for (auto _ : state) track.Frame();
}
BENCHMARK(TrackFrame)->Unit(benchmark::kMicrosecond);

void BareBulletTrack(benchmark::State& state) {
    ts::bench::DrivingScene track("Track1");
    if (!track.ok) {
        state.SkipWithError("the track did not load");
        return;
    }
    ts::bench::BareWorldCopy bare(track.engine);
    for (int i = 0; i < 20; ++i) bare.Step();
    for (auto _ : state) bare.Step();
    state.counters["wheels"] = static_cast<double>(bare.wheels());
}
BENCHMARK(BareBulletTrack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
