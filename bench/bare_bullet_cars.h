/*
 * One call builds a complete Bullet world from a BareCarsSetup, lets the cars settle untimed, then
 * times one physics step per iteration.
 */
#pragma once
// The baseline the driving benchmarks measure against: bare Bullet stepping car-sized boxes on a
// ground slab, with nothing of ours in the way.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

namespace ts::bench {

struct BareCarsSetup {
    int cars = 11;
    float groundHalfSize = 200.f;
    float mass = 1500.f;
    // Half extents, so each car is a box of 1.6 by 0.5 by 3.8.
    btVector3 carHalfSize{0.8f, 0.25f, 1.9f};
    float step = 0.02f;
};

inline void StepBareBulletCars(benchmark::State& state, const BareCarsSetup& setup) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape ground_shape(btVector3(setup.groundHalfSize, 0.5f, setup.groundHalfSize));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
    // The slab is 1 thick, so centring it at -0.5 puts its top at y = 0.
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    btBoxShape car_shape(setup.carHalfSize);
    btVector3 inertia;
    car_shape.calculateLocalInertia(setup.mass, inertia);
    std::vector<std::unique_ptr<btRigidBody>> cars;
    for (int i = 0; i < setup.cars; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(setup.mass, nullptr, &car_shape, inertia));
        // Rows of four: car 5 starts at (6, 0.3, 9), its underside 0.05 above the slab.
        body->setWorldTransform(btTransform(
            btQuaternion::getIdentity(),
            btVector3((i % 4) * 6.f, setup.carHalfSize.y() + 0.05f, (i / 4) * 9.f)));
        // Resting cars would otherwise fall asleep and the loop would time an almost idle world.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        cars.push_back(std::move(body));
    }
    // Zero substeps makes Bullet take exactly one step of the given length; 50 of them cover one
    // second.
    for (int i = 0; i < 50; ++i) world.stepSimulation(setup.step, 0, setup.step);
    for (auto _ : state) world.stepSimulation(setup.step, 0, setup.step);
    // The bodies are destroyed before the world, so it must let go of them first.
    for (auto& body : cars) world.removeRigidBody(body.get());
    world.removeRigidBody(&ground);
}

}  // namespace ts::bench
