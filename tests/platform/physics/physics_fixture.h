#pragma once
// A headless engine stepped one physics step per frame, and the small scenes the tests share.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts::testing {

class PhysicsFixture {
  public:
    PhysicsFixture() : engine(EngineConfig{11}) {}

    void Boot(std::function<void(Scene&)> build) {
        engine.scenes().Register({"Test", std::move(build)});
        engine.Boot("Test");
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / engine.time().fixedDeltaTime))); }
    Scene& scene() { return engine.activeScene(); }

    Engine engine;
};

// A static slab whose top face is at y = 0.
inline BoxCollider& AddGround(Scene& s, float friction = 1.f) {
    auto& go = s.CreateObject("Ground");
    go.transform().SetPosition({0, -0.5f, 0});
    auto& box = go.AddComponent<BoxCollider>();
    box.size = {300, 1, 300};  // Bullet's ray on a box loses millimetres past a few hundred metres
    box.material.friction = friction;
    return box;
}

// Writes every trigger and collision callback as "Callback:OtherObject".
struct EventLog : Component {
    std::vector<std::string>* lines = nullptr;
    std::vector<Collision>* collisions = nullptr;
    void Add(const std::string& what, const Collider& other) {
        if (lines) lines->push_back(what + ":" + other.gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override {
        Add("CollisionEnter", *c.collider);
        if (collisions) collisions->push_back(c);
    }
    void OnCollisionStay(Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(Collision& c) override { Add("CollisionExit", *c.collider); }
};

// A four-wheel car: mass model = the body's mass only (wheels add spin inertia, not sprung mass),
// centre of mass on the body's centre line, load shared evenly by the four wheels.
struct CarSetup {
    float mass = 1500.f;
    float spring = 35000.f;
    float damper = 4500.f;
    float radius = 0.35f;
    float travel = 0.3f;
    float wheelbase = 2.6f;
    float track = 1.6f;
    float grip = 1.f;  // the tyres' friction coefficient, both directions
};

struct Car {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
    float RestHeight(const CarSetup& setup) const {
        return setup.radius + setup.travel - setup.mass * 9.81f / (4.f * setup.spring);
    }
};

inline Car AddCar(Scene& s, const CarSetup& setup, const glm::vec3& at, const std::string& name = "Car") {
    Car car;
    car.root = &s.CreateObject(name);
    car.root->transform().SetPosition(at);
    car.body = &car.root->AddComponent<Rigidbody>();
    car.body->mass = setup.mass;
    car.body->angularDrag = 0.f;
    car.body->SetCenterOfMass({0, 0.2f, 0});
    auto& box = car.root->AddComponent<BoxCollider>();
    box.center = {0, 0.4f, 0};
    box.size = {setup.track, 0.5f, setup.wheelbase + 1.2f};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        auto& go = s.CreateObject(names[i], &car.root->transform());
        go.transform().SetLocalPosition(
            {(i % 2 ? 0.5f : -0.5f) * setup.track, 0, (i < 2 ? 0.5f : -0.5f) * setup.wheelbase});
        auto& w = go.AddComponent<WheelCollider>();
        w.radius = setup.radius;
        w.suspensionDistance = setup.travel;
        w.suspensionSpring.spring = setup.spring;
        w.suspensionSpring.damper = setup.damper;
        w.forwardFriction = {0.4f, setup.grip, 0.8f, setup.grip, 1.f};
        w.sidewaysFriction = {0.2f, setup.grip, 0.5f, setup.grip, 1.f};
        car.wheels[i] = &w;
    }
    return car;
}

}  // namespace ts::testing
