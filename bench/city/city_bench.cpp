// The open city's headless frame (every component's logic and one physics step) with the player's
// car driving in circles among the traffic, at 14 traffic cars and at 2, 5 and 9 times that. Its
// baseline is the same world stepped by bare Bullet in the same run: every collision object of the
// city's physics world copied into a plain Bullet world (same shapes, poses, masses), the traffic
// moved as kinematic bodies at a steady speed, nothing of ours in the way.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bare_bullet_world.h"
#include "bench/driving_scene.h"
#include "scenes/city/city_scene.h"

namespace {

constexpr int kTrafficCars = 14;  // at density 1

// A city of `density` × the usual traffic.
ts::bench::DrivingScene City(int density) {
    return ts::bench::DrivingScene("BenchCity", [density](ts::Engine& engine) {
        engine.scenes().Register({"BenchCity", [density](ts::Scene& s) { ts::BuildCityScene(s, density); }});
    });
}

void CityFrame(benchmark::State& state) {
    ts::bench::DrivingScene city = City(static_cast<int>(state.range(0)));
    if (!city.ok) {
        state.SkipWithError("the city did not load");
        return;
    }
    for (auto _ : state) city.Frame();
    state.counters["traffic"] = static_cast<double>(kTrafficCars * state.range(0));
}
BENCHMARK(CityFrame)->Arg(1)->Arg(2)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

void BareBulletCity(benchmark::State& state) {
    ts::bench::DrivingScene city = City(static_cast<int>(state.range(0)));
    if (!city.ok) {
        state.SkipWithError("the city did not load");
        return;
    }
    ts::bench::BareWorldCopy bare(city.engine);
    for (int i = 0; i < 20; ++i) bare.Step();
    for (auto _ : state) bare.Step();
    state.counters["wheels"] = static_cast<double>(bare.wheels());
    state.counters["traffic"] = static_cast<double>(kTrafficCars * state.range(0));
}
BENCHMARK(BareBulletCity)->Arg(1)->Arg(2)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
