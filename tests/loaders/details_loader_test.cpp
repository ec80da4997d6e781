#include "loaders/details_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {

// A driving-scene car named Coupe on real wheel colliders (front and rear set up with their own
// travel), with a second car's wheels that the loader is not given.
struct DrivingCar : ::testing::Test, testing::PhysicsFixture {
    testing::Car car, other;
    const std::vector<float> set_up = {0.3f, 0.3f, 0.25f, 0.25f};

    void Boot() {
        PhysicsFixture::Boot([this](Scene& s) {
            testing::AddGround(s);
            car = testing::AddCar(s, {}, {0, 1, 0}, "Coupe");
            other = testing::AddCar(s, {}, {5, 1, 0}, "Other");
            auto& loader = car.root->AddComponent<DetailsLoader>();
            loader.CarName = "Coupe";
            for (size_t i = 0; i < car.wheels.size(); ++i) {
                car.wheels[i]->suspensionDistance = set_up[i];
                loader.colliers.push_back(car.wheels[i]);
            }
        });
        Steps(5);
    }
};

TEST_F(DrivingCar, StoredFrontHeightLengthensEveryListedWheelOnce) {
    engine.store().WriteFloat("Coupe_FrontHeight", 0.002f);
    // Garage-only details never reach the driving car.
    engine.store().WriteFloat("Coupe_FrontCamber", 5.f);
    engine.store().WriteFloat("Coupe_BackHeight", 0.5f);
    engine.store().WriteFloat("Hatch_FrontHeight", 0.1f);
    Boot();
    for (size_t i = 0; i < set_up.size(); ++i)
        EXPECT_NEAR(car.wheels[i]->suspensionDistance, set_up[i] + 2.f, 1e-4f);
    for (WheelCollider* wheel : other.wheels) EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.3f);
}

// A driving model in the garage's own metres takes the height as it is, and however low the player
// set the car, every wheel keeps some travel.
TEST_F(DrivingCar, AHeightScaleOfOneAddsMetresAndTheTravelNeverReachesZero) {
    struct Case {
        float height;
        float expected_front;
    };
    for (Case c : {Case{0.05f, 0.35f}, Case{-0.1f, 0.2f}, Case{-0.5f, DetailsLoader::kMinimumTravel}}) {
        testing::PhysicsFixture f;
        testing::Car scaled;
        f.engine.store().WriteFloat("Coupe_FrontHeight", c.height);
        f.Boot([&](Scene& s) {
            testing::AddGround(s);
            scaled = testing::AddCar(s, {}, {0, 1, 0}, "Coupe");
            auto& loader = scaled.root->AddComponent<DetailsLoader>();
            loader.CarName = "Coupe";
            loader.heightScale = 1.f;
            loader.colliers.push_back(scaled.wheels[0]);
        });
        f.Steps(2);
        EXPECT_NEAR(scaled.wheels[0]->suspensionDistance, c.expected_front, 1e-5f) << c.height;
    }
}

TEST_F(DrivingCar, NoStoredHeightLeavesTheSuspensionAsSetUp) {
    Boot();
    for (size_t i = 0; i < set_up.size(); ++i) EXPECT_FLOAT_EQ(car.wheels[i]->suspensionDistance, set_up[i]);
}

// The longer travel is what the physics uses: the car settles higher on its springs.
TEST_F(DrivingCar, TheLongerTravelLiftsTheCar) {
    Boot();
    Seconds(2.f);
    const float stock = car.root->transform().position().y;
    engine.store().WriteFloat("Coupe_FrontHeight", 0.0001f);  // 0.1 more travel
    car = {};
    other = {};
    engine.scenes().LoadScene("Test");
    Steps(5);
    car.root = engine.activeScene().Find("Coupe");
    Seconds(2.f);
    EXPECT_NEAR(car.root->transform().position().y - stock, 0.1f, 0.02f);
}

// The car is parked inactive while one of its wheels is destroyed, then driven in.
TEST_F(DrivingCar, AWheelGoneBeforeStartIsSkipped) {
    engine.store().WriteFloat("Coupe_FrontHeight", -0.0001f);
    GameObject* gone = nullptr;
    WheelCollider* kept = nullptr;
    PhysicsFixture::Boot([&](Scene& s) {
        testing::AddGround(s);
        car = testing::AddCar(s, {}, {0, 1, 0}, "Coupe");
        auto& loader = car.root->AddComponent<DetailsLoader>();
        loader.CarName = "Coupe";
        gone = &car.wheels[0]->gameObject();
        kept = car.wheels[1];
        loader.colliers = {car.wheels[0], car.wheels[1]};
        car.root->SetActive(false);
    });
    engine.activeScene().Destroy(*gone);
    Steps(1);
    car.root->SetActive(true);
    Steps(1);
    EXPECT_NEAR(kept->suspensionDistance, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace ts
