/*
 * Checks that a row of checkpoint triggers is passed one at a time and in order. A Checkpoint
 * entered by the player moves the manager on, which hides that gate, shows the next, aims the
 * direction indicator at it and reports the finish after the last. The Race tests call the trigger
 * handlers by hand for exact control, and RaceOnPhysics lets a moving body reach the gates through
 * real steps.
 */
#include "activities/checkpoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "activities/checkpoint_manager.h"
#include "kits/parking/direction_indicator.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {

// A manager with three checkpoint triggers under it and, unless told otherwise, the player's car:
// a tagged body whose trigger-facing collider sits on an untagged child, with the direction
// indicator on a child too.
struct Race : ::testing::Test {
    Engine engine{EngineConfig{9}};
    CheckpointManager* manager = nullptr;
    std::vector<GameObject*> gates;
    std::vector<Checkpoint*> points;
    GameObject* car = nullptr;
    BoxCollider* carShell = nullptr;
    DirectionIndicator* indicator = nullptr;
    BoxCollider* stranger = nullptr;
    int finishes = 0;

    // Stands in for SetUp so that a test can choose whether a player exists. It has to be called
    // first, since the pointers are null and the lists empty until then, and just once per test,
    // since gates and points are appended to and never cleared.
    void Boot(bool with_player = true) {
        engine.scenes().Register(
            {"Test", [this, with_player](Scene& s) {
                 GameObject& root = s.CreateObject("Checkpoints");
                 manager = &root.AddComponent<CheckpointManager>();
                 for (int i = 0; i < 3; ++i) {
                     GameObject& gate = s.CreateObject("Gate", &root.transform());
                     gate.transform().SetPosition({0.f, 0.f, 50.f * (i + 1)});
                     gate.AddComponent<BoxCollider>().isTrigger = true;
                     points.push_back(&gate.AddComponent<Checkpoint>());
                     manager->checkpoints.push_back(&gate);
                     gates.push_back(&gate);
                 }
                 // Counts the calls instead of setting a flag, so a finish reported twice would
                 // show up as 2.
                 manager->onFinished.AddListener([this] { ++finishes; });
                 if (with_player) {
                     car = &s.CreateObject("Car");
                     car->SetTag("Player");
                     car->transform().SetPosition({0.f, 0.f, -500.f});
                     Rigidbody& body = car->AddComponent<Rigidbody>();
                     // Without gravity the car stays at z = -500, far from the gates at 50, 100
                     // and 150, so no checkpoint is passed unless a test calls its handler.
                     body.useGravity = false;
                     GameObject& shell = s.CreateObject("Shell", &car->transform());
                     carShell = &shell.AddComponent<BoxCollider>();
                     indicator =
                         &s.CreateObject("Blinkers", &car->transform()).AddComponent<DirectionIndicator>();
                 }
                 GameObject& other = s.CreateObject("Traffic");
                 other.transform().SetPosition({40.f, 0.f, -500.f});
                 stranger = &other.AddComponent<BoxCollider>();
             }});
        ASSERT_TRUE(engine.Boot("Test"));
        engine.Frame(1.f / 60);
    }
    // Lists each gate's own active flag in checkpoint order, so one comparison covers both the
    // gate that should show and those that should not.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (GameObject* g : gates) out.push_back(g->activeSelf());
        return out;
    }
    // Needs a Boot with the player; without one indicator stays null.
    GameObject* Target() const { return indicator->target.get(); }
};

TEST_F(Race, OnlyTheFirstCheckpointShowsAndThePlayersIndicatorPointsAtIt) {
    Boot();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // The fixture leaves fLight unset, so the manager itself has to look for the indicator.
    EXPECT_EQ(manager->fLight.get(), indicator) << "found in the player's children";
    EXPECT_TRUE(indicator->isOn());
    EXPECT_EQ(Target(), gates[0]);
}

TEST_F(Race, PassingEachCheckpointShowsTheNextAndTheLastFinishesOnce) {
    Boot();
    points[0]->OnTriggerEnter(*carShell);
    EXPECT_EQ(manager->currentCheckpoint, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Target(), gates[1]);

    points[1]->OnTriggerEnter(*carShell);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Target(), gates[2]);
    EXPECT_FALSE(manager->finished());
    EXPECT_EQ(finishes, 0);

    points[2]->OnTriggerEnter(*carShell);
    EXPECT_TRUE(manager->finished());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(indicator->isOn()) << "nothing left to point at";
    // A call past the end must not report the finish again. count() still gives 3 afterwards, as
    // it is the number of checkpoints and not of those left.
    manager->NextCheckpoint();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(manager->count(), 3);
}

TEST_F(Race, OnlyThePlayerPassesACheckpointAndOnlyOnceWhenSeveralOfItsCollidersEnter) {
    Boot();
    // The stranger's collider belongs to no object tagged "Player", so the gate stays up and the
    // index stays 0.
    points[0]->OnTriggerEnter(*stranger);
    EXPECT_EQ(manager->currentCheckpoint, 0);
    EXPECT_TRUE(gates[0]->activeSelf());

    // Two colliders of the car reported in the same physics step.
    BoxCollider& body_box = car->AddComponent<BoxCollider>();
    points[0]->OnTriggerEnter(body_box);
    // The first collider sits on the tagged car itself and this one on an untagged child, and both
    // count as the player. The first call already moved the index to 1, so this late one from gate
    // 0 must not push it to 2 and skip a gate.
    points[0]->OnTriggerEnter(*carShell);
    EXPECT_EQ(manager->currentCheckpoint, 1);
    EXPECT_TRUE(gates[1]->activeSelf());
}

TEST_F(Race, WithoutAPlayerCheckpointsStillAdvance) {
    Boot(false);
    EXPECT_FALSE(manager->fLight);
    // The tagged object is created after the boot and has no indicator, so fLight is still empty
    // when the checkpoint is passed and moving on must work without it.
    GameObject& tagged = engine.activeScene().CreateObject("Ghost");
    tagged.SetTag("Player");
    BoxCollider& ghost = tagged.AddComponent<BoxCollider>();
    points[0]->OnTriggerEnter(ghost);
    EXPECT_EQ(manager->currentCheckpoint, 1);
    EXPECT_TRUE(gates[1]->activeSelf());
}

TEST_F(Race, ACheckpointWithoutAManagerIgnoresThePlayer) {
    Boot();
    // This object has no parent and so no manager above it. It must neither hide itself nor move
    // the index of the manager elsewhere in the scene.
    GameObject& loose = engine.activeScene().CreateObject("Loose");
    Checkpoint& point = loose.AddComponent<Checkpoint>();
    point.OnTriggerEnter(*carShell);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(manager->currentCheckpoint, 0);
}

TEST_F(Race, TheBeaconPulsesInHeightOnlyAndPulsesAgainWhenShownAgain) {
    Boot();
    GameObject& gate = *gates[0];
    Checkpoint& point = *points[0];
    EXPECT_FLOAT_EQ(point.sizeTemp, 1.f) << "starts from its own height";
    // Runs whole frames of 0.01 s, so 0.35 s is 35 frames; the cast drops any part of a frame.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) engine.Frame(0.01f);
    };
    run(0.35f);
    EXPECT_FLOAT_EQ(point.sizeTemp, point.maxSize);
    // sizeTemp is the height being aimed for and the scale follows it: the goal already equals
    // maxSize while the real height is still between 1.1 and maxSize. By 0.65 s in total the goal
    // has turned to minSize.
    const float rising = gate.transform().localScale().y;
    EXPECT_GT(rising, 1.1f);
    EXPECT_LT(rising, point.maxSize);
    run(0.3f);
    EXPECT_FLOAT_EQ(point.sizeTemp, point.minSize);
    EXPECT_FLOAT_EQ(gate.transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(gate.transform().localScale().z, 1.f);

    gate.SetActive(false);
    gate.SetActive(true);
    // Taken after the gate is shown again, so a change within the next 35 frames can come just
    // from a running pulse. Had hiding the gate ended the pulse for good, sizeTemp would keep this
    // value.
    const float before = point.sizeTemp;
    run(0.35f);
    EXPECT_NE(point.sizeTemp, before) << "the pulse runs again after the checkpoint was hidden";
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// Through the real physics step: a car body with two colliders (its own and a child's) drives
// through two gates and passes each of them once, in order.
TEST(RaceOnPhysics, DrivingThroughTheGatesPassesEachOnce) {
    testing::PhysicsFixture world;
    CheckpointManager* manager = nullptr;
    Rigidbody* body = nullptr;
    // The builder captures the test's locals by reference and fills manager and body while Boot
    // runs, so neither may be used before Boot.
    world.Boot([&](Scene& s) {
        GameObject& root = s.CreateObject("Checkpoints");
        manager = &root.AddComponent<CheckpointManager>();
        for (float z : {10.f, 30.f}) {
            GameObject& gate = s.CreateObject("Gate", &root.transform());
            gate.transform().SetPosition({0.f, 1.f, z});
            BoxCollider& zone = gate.AddComponent<BoxCollider>();
            zone.isTrigger = true;
            zone.size = {8.f, 3.f, 2.f};
            gate.AddComponent<Checkpoint>();
            manager->checkpoints.push_back(&gate);
        }
        GameObject& car = s.CreateObject("Car");
        car.SetTag("Player");
        car.transform().SetPosition({0.f, 1.f, 0.f});
        body = &car.AddComponent<Rigidbody>();
        body->useGravity = false;
        car.AddComponent<BoxCollider>().size = {1.8f, 1.f, 4.f};
        GameObject& shell = s.CreateObject("CrashTrigger", &car.transform());
        shell.AddComponent<BoxCollider>().size = {2.f, 1.2f, 4.3f};
    });
    world.Steps(1);
    body->SetVelocity({0.f, 0.f, 20.f});
    world.Seconds(0.6f);  // 12 m: through the first gate only
    // At 20 m/s the car's centre is at z = 12 by now, between the gates at 10 and 30. Both of its
    // colliders have entered the first zone, so counting each of them would give 2 here. One more
    // second brings the centre to 32, past the second gate.
    EXPECT_EQ(manager->currentCheckpoint, 1);
    EXPECT_FALSE(manager->finished());
    world.Seconds(1.f);
    EXPECT_EQ(manager->currentCheckpoint, 2);
    EXPECT_TRUE(manager->finished());
}

}  // namespace
}  // namespace ts
