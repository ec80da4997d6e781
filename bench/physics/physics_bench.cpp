// A driving scene's physics step (one car on four wheels plus ten more cars on a ground slab)
// against bare Bullet stepping the same eleven bodies as plain boxes.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bare_bullet_cars.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

// The wheels are children of the root, so their offsets are local to the car, while the rigidbody
// and box sit on the root itself.
void AddCar(ts::Scene& s, float x, float z) {
    auto& root = s.CreateObject("Car");
    root.transform().SetPosition({x, 0.55f, z});
    root.AddComponent<ts::Rigidbody>().mass = 1500.f;
    auto& box = root.AddComponent<ts::BoxCollider>();
    box.center = {0, 0.4f, 0};
    box.size = {1.6f, 0.5f, 3.8f};
    for (int i = 0; i < 4; ++i) {
        auto& go = s.CreateObject("Wheel", &root.transform());
        // Odd wheels sit at x 0.8 and the first two at z 1.3, so wheel 2 lands at (-0.8, 0, -1.3)
        // and takes the torque below along with wheel 3.
        go.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f});
        auto& w = go.AddComponent<ts::WheelCollider>();
        if (i >= 2) w.motorTorque = 200.f;
    }
}

void SceneStep(benchmark::State& state) {
    ts::Engine engine{ts::EngineConfig{3}};
    engine.scenes().Register({"Bench", [](ts::Scene& s) {
                                  auto& ground = s.CreateObject("Ground");
                                  ground.transform().SetPosition({0, -0.5f, 0});
                                  ground.AddComponent<ts::BoxCollider>().size = {400, 1, 400};
                                  // Four cars to a row, 5 apart in x and 8 in z, so car 10 starts
                                  // at (10, 16), clear of its neighbours' 1.6 by 3.8 boxes.
                                  for (int i = 0; i < 11; ++i) AddCar(s, (i % 4) * 5.f, (i / 4) * 8.f);
                              }});
    engine.Boot("Bench");
    // Fifty frames run before timing starts, so the scene's start-up stays out of the figure.
    for (int i = 0; i < 50; ++i) engine.Frame(engine.time().fixedDeltaTime);
    for (auto _ : state) engine.Frame(engine.time().fixedDeltaTime);
}
BENCHMARK(SceneStep);

void BareBullet(benchmark::State& state) {
    ts::bench::StepBareBulletCars(state, {});
}
BENCHMARK(BareBullet);

}  // namespace

BENCHMARK_MAIN();
