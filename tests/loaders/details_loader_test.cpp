#include "loaders/details_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace ts {
namespace {

// Stands in for a wheel collider: only its suspension travel matters here.
class TestWheel : public Component, public DetailsLoader::Suspension {
  public:
    float distance = 0.f;
    float suspensionDistance() const override { return distance; }
    void SetSuspensionDistance(float d) override { distance = d; }
};

// A driving-scene car named Coupe with four listed wheels (each set up with its own travel) and a
// fifth wheel the loader is not given.
struct DrivingCar : ::testing::Test {
    Engine engine{EngineConfig{3}};
    std::vector<TestWheel*> wheels;
    TestWheel* unlisted = nullptr;
    const std::vector<float> set_up = {0.3f, 0.3f, 0.25f, 0.25f};

    void Boot() {
        engine.scenes().Register(
            {"Road", [this](Scene& s) {
                 GameObject& car = s.CreateObject("Car");
                 auto& loader = car.AddComponent<DetailsLoader>();
                 loader.CarName = "Coupe";
                 for (float d : set_up) {
                     auto& w = s.CreateObject("Wheel", &car.transform()).AddComponent<TestWheel>();
                     w.distance = d;
                     wheels.push_back(&w);
                     loader.colliers.push_back(&w);
                 }
                 unlisted = &s.CreateObject("Spare").AddComponent<TestWheel>();
                 unlisted->distance = 0.3f;
             }});
        ASSERT_TRUE(engine.Boot("Road"));
        for (int i = 0; i < 5; ++i) engine.Frame(1.f / 60);
    }
};

TEST_F(DrivingCar, StoredFrontHeightLengthensEveryListedWheelOnce) {
    engine.store().WriteFloat("Coupe_FrontHeight", 0.002f);
    // Garage-only details never reach the driving car.
    engine.store().WriteFloat("Coupe_FrontCamber", 5.f);
    engine.store().WriteFloat("Coupe_BackHeight", 0.5f);
    engine.store().WriteFloat("Hatch_FrontHeight", 0.1f);
    Boot();
    for (size_t i = 0; i < wheels.size(); ++i) EXPECT_NEAR(wheels[i]->distance, set_up[i] + 2.f, 1e-4f);
    EXPECT_FLOAT_EQ(unlisted->distance, 0.3f);
}

TEST_F(DrivingCar, NoStoredHeightLeavesTheSuspensionAsSetUp) {
    Boot();
    for (size_t i = 0; i < wheels.size(); ++i) EXPECT_FLOAT_EQ(wheels[i]->distance, set_up[i]);
}

// The car is parked inactive while one of its wheels is destroyed, then driven in.
TEST_F(DrivingCar, AWheelGoneBeforeStartIsSkipped) {
    engine.store().WriteFloat("Coupe_FrontHeight", -0.0001f);
    GameObject* car = nullptr;
    GameObject* gone = nullptr;
    engine.scenes().Register({"Road", [&](Scene& s) {
                                  car = &s.CreateObject("Car");
                                  auto& loader = car->AddComponent<DetailsLoader>();
                                  loader.CarName = "Coupe";
                                  gone = &s.CreateObject("Gone");
                                  loader.colliers.push_back(&gone->AddComponent<TestWheel>());
                                  auto& kept = s.CreateObject("Kept").AddComponent<TestWheel>();
                                  kept.distance = 0.3f;
                                  loader.colliers.push_back(&kept);
                                  wheels.push_back(&kept);
                                  car->SetActive(false);
                              }});
    ASSERT_TRUE(engine.Boot("Road"));
    engine.activeScene().Destroy(*gone);
    engine.Frame(1.f / 60);
    car->SetActive(true);
    engine.Frame(1.f / 60);
    EXPECT_NEAR(wheels[0]->distance, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace ts
