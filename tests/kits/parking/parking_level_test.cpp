/*
 * Checks how a parking level ends and what each ending leaves in the store. The fixture builds a
 * car, a bay, a wall and the level, joins them up, and records the level's passed and failed
 * events in a list. A test sets any starting values in the store, calls Boot, then moves the car
 * or lets time run. After that it compares the level's state, the event list and the stored
 * counters.
 */
#include "kits/parking/parking_level.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "kits/parking/parking_bay.h"
#include "kits/parking/parking_car_controller.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {

using testing::AddCar;
using testing::AddGround;
using testing::CarSetup;

// A car at the origin facing +Z, its bay 12 m ahead, a wall 6 m behind, level 2 of the list.
struct Level : ::testing::Test {
    testing::PhysicsFixture f;
    testing::Car car;
    CarSetup setup;
    ParkingLevel* level = nullptr;
    ParkingBay* bay = nullptr;
    // Holds "passed" or the reason for a failure, in the order raised, so comparing the whole list
    // also shows that an ending was not announced twice.
    std::vector<std::string> events;

    // Called by each test rather than from SetUp, so that a test can fill the store first and
    // choose its own time limit.
    void Boot(float time_limit = 30.f) {
        f.Boot([this, time_limit](Scene& s) {
            AddGround(s).gameObject().SetTag("Ground");
            car = AddCar(s, setup, {0.f, car.RestHeight(setup) + 0.02f, 0.f});
            car.root->SetTag("Player");
            ParkingCarController& c = car.root->AddComponent<ParkingCarController>();
            c.axles.push_back({car.wheels[0], car.wheels[1], false, true, false});
            c.axles.push_back({car.wheels[2], car.wheels[3], true, false, true});
            GameObject& bay_object = s.CreateObject("ParkingBay2");
            bay_object.transform().SetPosition({0.f, 0.f, 12.f});
            BoxCollider& zone = bay_object.AddComponent<BoxCollider>();
            // As a trigger the zone notices the car without pushing it back.
            zone.isTrigger = true;
            // Around the bay at z = 12 this covers x from -1.5 to 1.5 and z from 12 - 2.75 = 9.25
            // to 14.75.
            zone.size = {3.f, 2.f, 5.5f};
            zone.center = {0.f, 1.f, 0.f};
            bay = &bay_object.AddComponent<ParkingBay>();
            GameObject& wall = s.CreateObject("Wall");
            wall.transform().SetPosition({0.f, 1.f, -6.f});
            wall.AddComponent<BoxCollider>().size = {10.f, 2.f, 1.f};
            GameObject& root = s.CreateObject("Level2");
            level = &root.AddComponent<ParkingLevel>();
            level->level = 2;
            level->timeLimit = time_limit;
            level->reward = 150;
            level->xp = 40;
            level->bay = bay;
            // The sensor sits on the car and needs the level to report to, so it is added after
            // the level exists.
            car.root->AddComponent<ParkingCollisionSensor>().level = level;
            level->onPassed.AddListener([this] { events.push_back("passed"); });
            level->onFailed.AddListener([this](std::string why) { events.push_back(why); });
        });
        f.Seconds(0.3f);
    }
    PersistentStore& store() { return f.engine.store(); }
    void PlaceCar(glm::vec3 at) {
        car.root->transform().SetPosition(at);
        // Clearing the velocity keeps earlier movement from carrying the car away from the place
        // it was put.
        car.body->SetVelocity(glm::vec3(0.f));
    }
};

TEST_F(Level, ParkingInTheBayPassesOnceAndRecordsTheReward) {
    store().WriteInt(keys::kPassedLevels, 1);
    store().WriteInt(keys::kCoins, 50);
    Boot();
    PlaceCar({0.f, car.RestHeight(setup) + 0.02f, 12.f});
    f.Seconds(0.5f);
    EXPECT_EQ(level->state(), ParkingState::Playing);  // not yet held long enough
    // Still playing after 0.5 s and passed after 1.5 s: the time the car must stay put lies
    // between the two.
    f.Seconds(1.f);
    ASSERT_EQ(level->state(), ParkingState::Passed);
    // The car stays parked for another second, so a pass that repeated would show up as a second
    // event and a doubled reward.
    f.Seconds(1.f);
    EXPECT_EQ(events, std::vector<std::string>{"passed"});
    EXPECT_EQ(store().ReadInt(keys::kTotalPassed), 1);
    // Passing level 2 raises the stored 1 to 2 + 1 = 3. The coins go from 50 to 50 + 150 = 200.
    EXPECT_EQ(store().ReadInt(keys::kPassedLevels), 3);
    EXPECT_EQ(store().ReadInt(keys::kCoins), 200);
    EXPECT_EQ(store().ReadInt(keys::kLevelXp), 40);
    EXPECT_EQ(store().ReadInt(keys::kTotalFailed), 0);
}

TEST_F(Level, HalfInTheBayIsNotParked) {
    Boot();
    // The zone ends at x = 1.5, so the car's middle is just inside it while much of one side hangs
    // out.
    PlaceCar({1.4f, car.RestHeight(setup) + 0.02f, 12.f});
    f.Seconds(2.f);
    EXPECT_EQ(level->state(), ParkingState::Playing);
}

TEST_F(Level, TheClockRunningOutFailsOnce) {
    store().WriteInt(keys::kPassedLevels, 5);
    Boot(1.f);
    f.Seconds(2.f);
    EXPECT_EQ(level->state(), ParkingState::Failed);
    EXPECT_EQ(events, std::vector<std::string>{"Time is up"});
    EXPECT_EQ(store().ReadInt(keys::kTotalFailed), 1);
    EXPECT_EQ(store().ReadInt(keys::kPassedLevels), 5);
    EXPECT_EQ(store().ReadInt(keys::kTotalPassed), 0);
    // A car parked after the end changes nothing.
    PlaceCar({0.f, car.RestHeight(setup) + 0.02f, 12.f});
    // Two seconds in the bay would be enough for a pass if the level were still running.
    f.Seconds(2.f);
    EXPECT_EQ(level->state(), ParkingState::Failed);
}

TEST_F(Level, HittingTheWallCountsAndFails) {
    Boot();
    // VelocityChange ignores the mass, so the car sets off backwards at 6 m/s. The wall's near
    // face is at z = -5.5, so it gets there within about a second.
    car.body->AddForce({0.f, 0.f, -6.f}, ForceMode::VelocityChange);
    f.Seconds(1.5f);
    EXPECT_EQ(level->state(), ParkingState::Failed);
    // The car touches the ground throughout, yet the count is exactly 1, so contact with the
    // ground does not count as a hit.
    EXPECT_EQ(store().ReadInt(keys::kTotalCollisions), 1);
    EXPECT_EQ(store().ReadInt(keys::kTotalFailed), 1);
    EXPECT_EQ(events, std::vector<std::string>{"You hit something"});
}

TEST_F(Level, WithoutFailingOnCollisionEveryKnockCounts) {
    Boot();
    level->failOnCollision = false;
    // Hit is called directly, which tests the counting without depending on the physics. Neither
    // call ends the level, so the second still counts.
    level->Hit();
    level->Hit();
    EXPECT_EQ(level->state(), ParkingState::Playing);
    EXPECT_EQ(store().ReadInt(keys::kTotalCollisions), 2);
    EXPECT_EQ(store().ReadInt(keys::kTotalFailed), 0);
}

}  // namespace
}  // namespace ts
