// A race track's headless frame (every component's logic and one physics step) with the player's
// car driving in circles and ten parked cars, against bare Bullet stepping eleven car-sized boxes
// on a ground slab in the same run. The track's figure is what a frame costs the game before any
// drawing; the baseline is the floor the physics library alone sets.

#include <benchmark/benchmark.h>

#include "bench/bare_bullet_cars.h"
#include "platform/engine/engine.h"
#include "scenes/game_scenes.h"

namespace {

void TrackFrame(benchmark::State& state) {
    ts::Engine engine{ts::EngineConfig{3}};
    ts::RegisterGameScenes(engine);
    if (!engine.Boot("Track1")) {
        state.SkipWithError("the track did not load");
        return;
    }
    const float dt = engine.time().fixedDeltaTime;
    for (int i = 0; i < 120; ++i) engine.Frame(dt);
    // Full throttle and full lock: the car circles on the flat ground for as long as the run lasts.
    engine.input().FeedKey(ts::KeyCode::W, true);
    engine.input().FeedKey(ts::KeyCode::D, true);
    for (int i = 0; i < 120; ++i) engine.Frame(dt);
    for (auto _ : state) engine.Frame(dt);
}
BENCHMARK(TrackFrame)->Unit(benchmark::kMicrosecond);

void BareBulletEleven(benchmark::State& state) {
    ts::bench::BareCarsSetup setup;
    setup.groundHalfSize = 450.f;
    setup.mass = 1300.f;
    setup.carHalfSize = btVector3(0.9f, 0.6f, 2.1f);
    ts::bench::StepBareBulletCars(state, setup);
}
BENCHMARK(BareBulletEleven)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
