// The whole player's car against real-world figures: stopping distances, coasting, reverse, and
// what a wall does to it. The car is the one the tracks build, on a flat slab of dry road.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/meshes/car_model.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "scenes/city/drive_car.h"
#include "scenes/driving/drivable_car.h"
#include "scenes/driving/game_content.h"
#include "vehicles/smart_car_controller.h"

namespace ts {
namespace {

constexpr float kG = 9.81f;
constexpr float kStep = 1.f / 50.f;
constexpr float kKmh = 1.f / 3.6f;

struct Proving {
    Engine engine{EngineConfig{3}};
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    SmartCarController* controller = nullptr;
    float wallHeight = 1.2f;  // a kerb-high wall lets the wheels reach its top and side
    float bump = 0.f;         // m: a step across the road 30 m ahead of the car

    // The car at the south end of a long straight heading north (+z), settled on its springs.
    // `wall`: a concrete wall along the straight's east edge, angled `wall_yaw` degrees into the
    // car's path.
    // `city`: the city's car on the drive kit instead of the tracks' simple car model.
    void Build(int car_index, int brake_stage = 0, bool wall = false, float wall_yaw = 0.f, bool city = false) {
        engine.store().WriteInt(keys::StageSelected(car_index, keys::Stage::Brake), brake_stage);
        engine.scenes().Register({"Proving", [=, this](Scene& s) {
                                      // Slabs no longer than a few hundred metres: Bullet's ray
                                      // loses the top of a larger box now and then.
                                      for (float z : {-300.f, 0.f, 300.f}) {
                                          GameObject& ground = s.CreateObject("Ground");
                                          ground.SetTag("Road");
                                          ground.transform().SetPosition({0.f, -0.5f, z});
                                          ground.AddComponent<BoxCollider>().size = {200.f, 1.f, 300.f};
                                      }
                                      if (wall) {
                                          GameObject& w = s.CreateObject("Wall");
                                          w.transform().SetPosition({3.f, 0.6f, -290.f});
                                          w.transform().SetEulerAngles({0.f, -wall_yaw, 0.f});
                                          BoxCollider& box = w.AddComponent<BoxCollider>();
                                          box.size = {0.5f, wallHeight, 200.f};
                                          box.center = {0.f, wallHeight * 0.5f - 0.6f, 100.f};
                                      }
                                      if (bump > 0.f) {
                                          GameObject& b = s.CreateObject("Bump");
                                          b.SetTag("Road");
                                          b.transform().SetPosition({0.f, bump * 0.5f, -270.f});
                                          b.AddComponent<BoxCollider>().size = {12.f, bump, 0.6f};
                                      }
                                      car = city ? &BuildDriveCar(s, car_index)
                                                 : &BuildDrivableCar(s, car_index, CarRole::Player);
                                      car->transform().SetPosition({0.f, 0.05f, -300.f});
                                  }});
        ASSERT_TRUE(engine.Boot("Proving"));
        body = car->GetComponent<Rigidbody>();
        controller = car->GetComponent<SmartCarController>();
        ASSERT_TRUE(city || controller);
        Seconds(1.5f);
    }
    void Step() { engine.Frame(kStep); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / kStep)); ++i) Step();
    }
    void Pedal(float vertical) { engine.input().FeedControlAxis("Vertical", vertical); }
    float Forward() const { return glm::dot(body->velocity(), car->transform().forward()); }
    // Sets the car rolling at `kmh` and lets the wheels spin up to the road.
    void Launch(float kmh) {
        body->SetVelocity(car->transform().forward() * (kmh * kKmh));
        Seconds(0.4f);
    }
};

struct Stop {
    float from = 0.f;      // m/s when the brake went on
    float distance = 0.f;  // m to standstill
    float worstDrop = 0.f;  // the most speed lost in one step, m/s
    float worstRise = 0.f;  // the fastest upward speed of the body, m/s
};

Stop BrakeFrom100(int car_index, int stage, bool city = false) {
    Proving p;
    p.Build(car_index, stage, false, 0.f, city);
    p.Launch(104.f);
    Stop stop;
    stop.from = p.Forward();
    const glm::vec3 start = p.car->transform().position();
    p.Pedal(-1.f);
    float last = stop.from;
    for (int i = 0; i < 600 && p.Forward() > 0.2f; ++i) {
        p.Step();
        stop.worstDrop = std::max(stop.worstDrop, last - p.Forward());
        stop.worstRise = std::max(stop.worstRise, p.body->velocity().y);
        last = p.Forward();
    }
    stop.distance = glm::distance(p.car->transform().position(), start);
    return stop;
}

// v² / 2μg with the tyres' peak grip μ = 1: dry asphalt.
float IdealStop(float v) {
    return v * v / (2.f * 1.f * kG);
}

TEST(CarPhysics, EveryCarStopsFrom100WithinFifteenPercentOfItsTyresGripSmoothly) {
    for (int run = 0; run < CarCount() + 2; ++run) {
        // Every car on the tracks' model, then two on the city's drive kit.
        const bool city = run >= CarCount();
        const int car = city ? (run - CarCount()) * 3 : run;
        SCOPED_TRACE(CarModelAt(car).name + (city ? " in the city" : ""));
        const Stop stop = BrakeFrom100(car, 0, city);
        const float ideal = IdealStop(stop.from);
        EXPECT_GT(stop.from, 26.5f);
        EXPECT_NEAR(stop.distance / ideal, 1.f, 0.15f) << stop.distance << " m, ideal " << ideal << " m";
        RecordProperty(CarModelAt(car).name + (city ? "_city" : "") + "_metres", std::to_string(stop.distance));
        // No jolts: a car braking at about 1 g loses 0.2 m/s per step; twice that is a collision.
        EXPECT_LT(stop.worstDrop, 0.4f);
        EXPECT_LT(stop.worstRise, 0.3f) << "the body hops";
    }
}

TEST(CarPhysics, EachBrakeStageStopsTheStartingCarShorter) {
    float last = 1e9f;
    for (int stage = 0; stage <= 3; ++stage) {
        const Stop stop = BrakeFrom100(0, stage);
        const float normalised = stop.distance * IdealStop(100.f * kKmh) / IdealStop(stop.from);
        RecordProperty("stage" + std::to_string(stage) + "_metres", std::to_string(normalised));
        EXPECT_LT(normalised, last - 0.3f) << "stage " << stage;
        EXPECT_GT(normalised, IdealStop(100.f * kKmh) * 0.95f) << "no better than the tyres, stage " << stage;
        last = normalised;
    }
}

// Off every pedal from 100 km/h on the flat: engine braking, rolling resistance and air drag take
// a car down to between 55 and 80 km/h in 10 s (about 0.6 to 1.2 m/s²), and never to a stop.
TEST(CarPhysics, CoastingFrom100LosesSpeedWithinTheBand) {
    for (int car : {0, 3}) {
        SCOPED_TRACE(CarModelAt(car).name);
        Proving p;
        p.Build(car);
        p.Launch(100.f);
        p.Seconds(10.f);
        const float kmh = p.Forward() * 3.6f;
        RecordProperty(CarModelAt(car).name + "_after_10s_kmh", std::to_string(kmh));
        EXPECT_GT(kmh, 55.f);
        EXPECT_LT(kmh, 80.f);
    }
}

// Over a kerb-high step across the road at 60 km/h, coasting and then braking: no step loses more
// than a bump's share of the speed, the body never flies, and it settles within a second and a half.
TEST(CarPhysics, AStepInTheRoadJoltsTheCarOnceAndItSettles) {
    for (float braking : {0.f, -1.f}) {
        SCOPED_TRACE(braking);
        Proving p;
        p.bump = 0.1f;
        p.Build(0);
        p.Launch(60.f);
        p.Pedal(braking);
        float last = p.Forward(), worst_drop = 0.f, highest = 0.f;
        for (int i = 0; i < 60; ++i) {
            p.Step();
            worst_drop = std::max(worst_drop, last - p.Forward());
            highest = std::max(highest, p.car->transform().position().y);
            last = p.Forward();
        }
        EXPECT_LT(worst_drop, 0.6f) << "m/s lost in one step";
        EXPECT_LT(highest, 0.35f) << "the car stays on its wheels";
        p.Pedal(0.f);
        p.Seconds(1.5f);
        EXPECT_LT(std::abs(p.body->velocity().y), 0.05f) << "settled";
        EXPECT_LT(glm::length(p.body->angularVelocity()), 0.05f);
    }
}

// Full lock at 100 km/h off the throttle: the car turns at a rate its tyres' grip allows (about
// μg / v, 12 to 25 °/s) and its body stays settled on the springs while it does.
TEST(CarPhysics, FullLockAt100TurnsTheCarAndTheBodySettles) {
    Proving p;
    p.Build(0);
    p.Launch(100.f);
    p.engine.input().FeedControlAxis("Horizontal", 1.f);
    p.Seconds(1.5f);
    float heave = 0.f, yaw_rate = 0.f;
    for (int i = 0; i < 50; ++i) {
        p.Step();
        heave = std::max(heave, std::abs(p.body->velocity().y));
        yaw_rate += glm::degrees(p.body->angularVelocity().y) / 50.f;
    }
    RecordProperty("yaw_degrees_per_second", std::to_string(yaw_rate));
    EXPECT_GT(yaw_rate, 12.f);
    EXPECT_LT(yaw_rate, 25.f);
    EXPECT_LT(heave, 0.3f) << "m/s up or down";
    p.engine.input().FeedControlAxis("Horizontal", 0.f);
}

TEST(CarPhysics, ReverseTopsOutLowAndTheBrakeStopsARollingCarBeforeItReverses) {
    Proving p;
    p.Build(0);
    p.Launch(40.f);
    p.Pedal(-1.f);
    p.Seconds(0.5f);
    EXPECT_GT(p.Forward(), 0.f) << "still rolling forwards: the pedal brakes";
    EXPECT_EQ(p.car->GetComponentsInChildren<WheelCollider>()[0]->motorTorque, 0.f);
    EXPECT_GT(p.car->GetComponentsInChildren<WheelCollider>()[2]->brakeTorque, 0.f) << "all four brake";
    p.Seconds(12.f);
    const float kmh = -p.Forward() * 3.6f;
    const float top = GameContent(p.engine).cars[0].reverseTopSpeed;
    RecordProperty("reverse_kmh", std::to_string(kmh));
    EXPECT_GT(kmh, top - 7.f) << "reverses once stopped";
    EXPECT_LT(kmh, top + 0.5f);
}

// A car scraping along a wall at a shallow angle with no pedal: the wall slows it or lets it be,
// never speeds it up; and after a head-on knock at low speed the car backs off a solid object at once.
TEST(CarPhysics, AWallNeverAddsSpeedAndTheCarBacksOffItAtOnce) {
    struct Scrape {
        float angle, height;
    };
    for (Scrape scrape : {Scrape{4.f, 1.2f}, Scrape{10.f, 1.2f}, Scrape{25.f, 1.2f}, Scrape{8.f, 0.75f}}) {
        const float angle = scrape.angle;
        SCOPED_TRACE(std::to_string(angle) + " degrees, " + std::to_string(scrape.height) + " m high");
        Proving p;
        p.wallHeight = scrape.height;
        p.Build(0, 0, true, angle);
        p.Launch(60.f);
        float top = glm::length(p.body->velocity());
        const float start = top;
        for (int i = 0; i < 300; ++i) {
            p.Step();
            top = std::max(top, glm::length(p.body->velocity()));
        }
        EXPECT_LT(p.car->transform().position().x, -0.3f) << "the wall turned the car";
        EXPECT_LT(top, start + 0.1f);
    }
    // Head on into the wall's end at 25 km/h with the gas held, then reverse.
    Proving p;
    p.Build(0, 0, true, 90.f);
    p.Pedal(1.f);
    for (int i = 0; i < 500 && p.car->transform().position().z < -295.f; ++i) p.Step();
    p.Seconds(1.f);
    const float at_wall = p.car->transform().position().z;
    p.Pedal(-1.f);
    p.Seconds(1.5f);
    EXPECT_LT(p.car->transform().position().z, at_wall - 1.f) << "backs away from the wall";
}

}  // namespace
}  // namespace ts
