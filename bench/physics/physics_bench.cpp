// A driving scene's physics step (one car on four wheels plus ten more cars on a ground slab)
// against bare Bullet stepping the same eleven bodies as plain boxes.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

void AddCar(ts::Scene& s, float x, float z) {
    auto& root = s.CreateObject("Car");
    root.transform().SetPosition({x, 0.55f, z});
    root.AddComponent<ts::Rigidbody>().mass = 1500.f;
    auto& box = root.AddComponent<ts::BoxCollider>();
    box.center = {0, 0.4f, 0};
    box.size = {1.6f, 0.5f, 3.8f};
    for (int i = 0; i < 4; ++i) {
        auto& go = s.CreateObject("Wheel", &root.transform());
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
                                  for (int i = 0; i < 11; ++i) AddCar(s, (i % 4) * 5.f, (i / 4) * 8.f);
                              }});
    engine.Boot("Bench");
    for (int i = 0; i < 50; ++i) engine.Frame(engine.time().fixedDeltaTime);
    for (auto _ : state) engine.Frame(engine.time().fixedDeltaTime);
}
BENCHMARK(SceneStep);

void BareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape ground_shape(btVector3(200, 0.5f, 200));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    btBoxShape car_shape(btVector3(0.8f, 0.25f, 1.9f));
    btVector3 inertia;
    car_shape.calculateLocalInertia(1500.f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> cars;
    for (int i = 0; i < 11; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1500.f, nullptr, &car_shape, inertia));
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3((i % 4) * 5.f, 0.3f, (i / 4) * 8.f)));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        cars.push_back(std::move(body));
    }
    for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    for (auto _ : state) world.stepSimulation(0.02f, 0, 0.02f);
    for (auto& body : cars) world.removeRigidBody(body.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BareBullet);

}  // namespace

BENCHMARK_MAIN();
