/*
 * Checks the start and stop buttons of a car's engine, and the component that sets the gear mode,
 * picks the touch scheme and removes kit cameras. The engine tests call EngineOn and EngineKill
 * directly, then compare the buttons, the drive controller and the car's real motion. The gear
 * tests read the shared DriveSettings or search the scene for cameras by tag.
 */
#include "vehicles/drive_kit/engine_setup.h"

#include <gtest/gtest.h>

#include "kits/drive/drive_camera.h"
#include "kits/drive/drive_settings.h"
#include "platform/engine/scene.h"
#include "tests/kits/drive/drive_fixture.h"
#include "vehicles/drive_kit/gear_and_control.h"

namespace ts::testing {
namespace {

struct EngineScene : DriveFixture {
    EngineScene() {
        BootCar();
        // Buttons as the driving screen sets them up: start shown, stop hidden.
        start = &scene().CreateObject("EngineStart");
        stop = &scene().CreateObject("EngineOff");
        stop->SetActive(false);
        setup = &car.root->AddComponent<EngineSetup>();
        setup->EngineStart = start;
        setup->EngineOff = stop;
        // One step lets EngineSetup start before a test presses anything.
        Steps(1);
    }
    // The null initialisers run before the constructor body, so the assignments made there are
    // kept.
    GameObject* start = nullptr;
    GameObject* stop = nullptr;
    EngineSetup* setup = nullptr;
};

TEST(EngineSetupTest, CarWaitsForTheStartButtonThenDrives) {
    EngineScene f;
    // The pedal stays down throughout, so the car standing still at first is due to the engine
    // being off, and no new input is needed once it starts.
    f.Pedal(1.f);
    f.DriveFor(2.f);
    EXPECT_FALSE(f.drive->engineRunning());
    EXPECT_LT(std::abs(f.ForwardSpeed()), 0.1f) << f.drive->Describe();
    EXPECT_TRUE(f.start->activeSelf());

    f.setup->EngineOn();
    // At once: no starter crank.
    EXPECT_TRUE(f.drive->engineRunning());
    EXPECT_FALSE(f.start->activeSelf());
    EXPECT_TRUE(f.stop->activeSelf());
    f.DriveFor(2.f);
    EXPECT_GT(f.ForwardSpeed(), 3.f);
}

TEST(EngineSetupTest, StopWhileDrivingCutsPowerAndInput) {
    EngineScene f;
    f.setup->EngineOn();
    f.Pedal(1.f);
    f.DriveFor(3.f);
    ASSERT_GT(f.ForwardSpeed(), 5.f);

    f.setup->EngineKill();
    EXPECT_FALSE(f.drive->engineRunning());
    EXPECT_FALSE(f.drive->canControl);
    EXPECT_TRUE(f.start->activeSelf());
    EXPECT_FALSE(f.stop->activeSelf());
    // The pedal is still fully down, so slowing from over 5 to almost nothing shows that it no
    // longer reaches the car.
    f.DriveFor(4.f);
    EXPECT_LT(std::abs(f.ForwardSpeed()), 0.2f) << f.drive->Describe();
    for (WheelCollider* wheel : f.car.wheels) EXPECT_EQ(wheel->motorTorque, 0.f);
}

// The holder has no drive controller, so both calls must skip the engine part and still swap the
// buttons.
TEST(EngineSetupTest, WithoutADriveControllerTheButtonsStillSwap) {
    DriveFixture f;
    GameObject* start = nullptr;
    GameObject* stop = nullptr;
    EngineSetup* setup = nullptr;
    f.Boot([&](Scene& s) {
        GameObject& holder = s.CreateObject("NoCar");
        start = &s.CreateObject("EngineStart");
        stop = &s.CreateObject("EngineOff");
        setup = &holder.AddComponent<EngineSetup>();
        setup->EngineStart = start;
        setup->EngineOff = stop;
    });
    f.Steps(1);
    setup->EngineOn();
    EXPECT_FALSE(start->activeSelf());
    setup->EngineKill();
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(stop->activeSelf());
}

TEST(GearAndControlTest, StartsManualAndTheSchemeButtonsPickWheelOrTouch) {
    DriveFixture f;
    GearAndControl* gear = nullptr;
    f.Boot([&](Scene& s) { gear = &s.CreateObject("Gear").AddComponent<GearAndControl>(); });
    f.Steps(1);
    EXPECT_EQ(DriveSettings::gearMode(), GearMode::Manual);
    struct Case {
        // A pointer to member function lets the table name the button method that each case
        // presses.
        void (GearAndControl::*press)();
        MobileControl expected;
    };
    for (const Case& c : {Case{&GearAndControl::Number3, MobileControl::TouchButtons},
                          Case{&GearAndControl::Number1, MobileControl::SteeringWheel},
                          Case{&GearAndControl::Number3, MobileControl::TouchButtons},
                          Case{&GearAndControl::Number2, MobileControl::SteeringWheel}}) {
        (gear->*c.press)();
        // The expected scheme alternates from one press to the next, so after the first, a button
        // that did nothing would fail.
        EXPECT_EQ(DriveSettings::mobileControl(), c.expected);
    }
}

TEST(GearAndControlTest, KitCamerasAreRemovedOnePerFrame) {
    DriveFixture f;
    f.BootCar();
    // Keeps the car from creating a camera of its own, so the ones spawned below are the only ones
    // to count.
    f.drive->spawnCamera = false;
    f.car.root->AddComponent<GearAndControl>();
    f.Pedal(1.f);
    f.DriveFor(1.f);
    SpawnDriveCamera(f.scene(), *f.car.root);
    f.Steps(1);
    EXPECT_EQ(f.scene().FindWithTag(DriveCamera::kTag), nullptr);

    SpawnDriveCamera(f.scene(), *f.car.root);
    SpawnDriveCamera(f.scene(), *f.car.root);
    f.Steps(1);
    // Two cameras were spawned and one step removes one, so a tagged camera must still be found
    // here; the next step takes the last.
    EXPECT_NE(f.scene().FindWithTag(DriveCamera::kTag), nullptr);
    f.Steps(1);
    EXPECT_EQ(f.scene().FindWithTag(DriveCamera::kTag), nullptr);
}

}  // namespace
}  // namespace ts::testing
