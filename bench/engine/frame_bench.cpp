// An empty frame of 1,000 objects that each have an Update component, against the bare cost of
// calling a virtual Update on 1,000 heap objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace {

// Ticker and BareTicker do the same tiny increment, so the two timings differ by what surrounds
// the call: a whole engine frame or a plain loop over base pointers. DoNotOptimize keeps the
// increments from being dropped.
struct Ticker : ts::Component {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareTicker : BareBase {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_BareVirtualUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> objects;
    // Each object gets its own allocation and is called through BareBase, so the loop pays for
    // pointer chasing as well as virtual dispatch.
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareTicker>());
    for (auto _ : state)
        for (auto& o : objects) o->Update();
}
BENCHMARK(BM_BareVirtualUpdates)->Arg(1000);

void BM_EngineFrame(benchmark::State& state) {
    ts::Engine engine(ts::EngineConfig{1});
    int count = static_cast<int>(state.range(0));
    engine.scenes().Register({"Bench", [count](ts::Scene& s) {
                                  for (int i = 0; i < count; ++i) s.CreateObject("o").AddComponent<Ticker>();
                              }});
    engine.Boot("Bench");
    // Work that only the first frame does stays outside the timing.
    engine.Frame(1.f / 60);
    for (auto _ : state) engine.Frame(1.f / 60);
}
BENCHMARK(BM_EngineFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
