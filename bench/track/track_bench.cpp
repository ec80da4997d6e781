// A race track's headless frame (every component's logic and one physics step) with the player's
// car driving in circles and ten parked cars, against bare Bullet stepping eleven car-sized boxes
// on a ground slab in the same run. The track's figure is what a frame costs the game before any
// drawing; the baseline is the floor the physics library alone sets.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape ground_shape(btVector3(450, 0.5f, 450));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    btBoxShape car_shape(btVector3(0.9f, 0.6f, 2.1f));
    btVector3 inertia;
    car_shape.calculateLocalInertia(1300.f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> cars;
    for (int i = 0; i < 11; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1300.f, nullptr, &car_shape, inertia));
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3((i % 4) * 6.f, 0.62f, (i / 4) * 9.f)));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        cars.push_back(std::move(body));
    }
    const float dt = 0.02f;
    for (int i = 0; i < 50; ++i) world.stepSimulation(dt, 0, dt);
    for (auto _ : state) world.stepSimulation(dt, 0, dt);
    for (auto& body : cars) world.removeRigidBody(body.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BareBulletEleven)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
