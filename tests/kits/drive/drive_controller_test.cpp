/*
 * Runs a four-wheel car through physics steps and checks its shifting, braking, engine start,
 * sound and chase camera. The tests boot a car in a DriveFixture, feed pedal or key input, let
 * steps pass, then read the result from the controller or the rigid body. Input stays held until
 * it is fed again, so the order of feeding and stepping decides what is measured. Gears are
 * numbered -1 for reverse, 0 for neutral and 1 upwards for forward.
 */
#include "kits/drive/drive_controller.h"

#include <gtest/gtest.h>

#include "kits/drive/drive_camera.h"
#include "tests/kits/drive/drive_fixture.h"
#include "kits/driver/player_driver.h"

namespace ts::testing {
namespace {

TEST(DriveControllerTest, AutomaticShiftsUpAndTopsOutAtAPlausibleSpeed) {
    DriveFixture f;
    f.BootCar();
    f.Pedal(1.f);
    f.DriveFor(7.f);
    const int early_gear = f.drive->gear();
    EXPECT_GE(early_gear, 2) << f.drive->Describe();
    // DriveFor sets the car back 200 m whenever it passes z = 100, so a run this long can be
    // judged by speed and gear but not by position.
    f.DriveFor(90.f);
    EXPECT_GT(f.drive->gear(), early_gear);
    const float top = f.drive->speedKmh();
    EXPECT_GT(top, 140.f) << f.drive->Describe();
    EXPECT_LT(top, 280.f) << f.drive->Describe();
    // The rpm may overshoot the limit by up to 3 percent.
    EXPECT_LE(f.drive->rpm(), f.drive->maxRpm * 1.03f);
    // Top speed: a few more seconds add almost nothing.
    f.DriveFor(5.f);
    EXPECT_NEAR(f.drive->speedKmh(), top, 4.f);
}

TEST(DriveControllerTest, AutomaticSelectsReverseFromStandingAndBrakesWhenMoving) {
    DriveFixture f;
    f.BootCar();
    f.Pedal(1.f);
    f.DriveFor(3.f);
    // ForwardSpeed is in metres per second, unlike speedKmh: 5 here is 18 km/h. The car must
    // really be rolling, or the pull back below would select reverse straight away.
    ASSERT_GT(f.ForwardSpeed(), 5.f);
    f.Pedal(-1.f);
    f.DriveFor(0.3f);
    // Moving forwards, pulling back is the brake, not reverse.
    EXPECT_GT(f.drive->gear(), 0);
    // The pedal is still held back, so the same input first stops the car and then engages
    // reverse.
    f.DriveFor(6.f);
    EXPECT_EQ(f.drive->gear(), -1);
    EXPECT_LT(f.ForwardSpeed(), -1.f) << f.drive->Describe();
}

TEST(DriveControllerTest, ManualStaysInGearUntilShifted) {
    DriveFixture f;
    // The fixture's constructor resets the shared settings, so the gear mode has to be set after
    // it.
    DriveSettings::SetGearMode(GearMode::Manual);
    f.BootCar();
    f.Pedal(1.f);
    f.DriveFor(8.f);
    EXPECT_EQ(f.drive->gear(), 1);
    // On the limiter in first gear.
    EXPECT_GT(f.drive->rpm(), f.drive->maxRpm * 0.9f);
    const float first_gear_speed = f.drive->speedKmh();

    // One step with the key down makes one shift; releasing it at once keeps the later run in
    // second gear.
    f.engine.input().FeedKey(KeyCode::E, true);
    f.Steps(1);
    f.engine.input().FeedKey(KeyCode::E, false);
    EXPECT_EQ(f.drive->gear(), 2);
    f.DriveFor(6.f);
    EXPECT_EQ(f.drive->gear(), 2);
    EXPECT_GT(f.drive->speedKmh(), first_gear_speed + 10.f);

    // Down through neutral to reverse, and no further.
    EXPECT_TRUE(f.drive->ShiftDown());
    EXPECT_TRUE(f.drive->ShiftDown());
    // Two downshifts from gear 2 land on 0. The third reaches -1, and the fourth is refused and
    // leaves the gear there.
    EXPECT_EQ(f.drive->gear(), 0);
    EXPECT_TRUE(f.drive->ShiftDown());
    EXPECT_FALSE(f.drive->ShiftDown());
    EXPECT_EQ(f.drive->gear(), -1);
}

TEST(DriveControllerTest, ShiftButtonsDoNothingInAutomatic) {
    DriveFixture f;
    f.BootCar();
    EXPECT_FALSE(f.drive->ShiftUp());
    EXPECT_FALSE(f.drive->ShiftDown());
    EXPECT_EQ(f.drive->gear(), 1);
}

TEST(DriveControllerTest, HandbrakeHoldsTheCarOnASlope) {
    DriveFixture f;
    f.BootCar(12.f);
    f.engine.input().FeedKey(KeyCode::Space, true);
    f.Seconds(1.f);
    // A car booted on a slope starts 1 m higher and drops, so its resting place is taken after a
    // second of settling.
    const glm::vec3 settled = f.car.root->transform().position();
    f.Seconds(4.f);
    EXPECT_LT(glm::length(f.car.root->transform().position() - settled), 0.05f);
    // Let go: the car rolls back down.
    f.engine.input().FeedKey(KeyCode::Space, false);
    // With the engine off, gravity alone has to move the car.
    f.drive->SetEngine(false);
    f.Seconds(3.f);
    EXPECT_GT(glm::length(f.car.body->velocity()), 0.5f);
}

TEST(DriveControllerTest, EngineOffGivesNoDriveAndStarterTakesItsTime) {
    DriveFixture f;
    f.BootCar();
    f.drive->SetEngine(false);
    f.Pedal(1.f);
    f.DriveFor(2.f);
    EXPECT_LT(std::abs(f.ForwardSpeed()), 0.2f);
    EXPECT_LT(f.drive->rpm(), 50.f);

    f.drive->SetEngine(true);
    EXPECT_FALSE(f.drive->engineRunning());
    EXPECT_TRUE(f.drive->engineStarting());
    // The extra 0.1 s covers DriveFor cutting the time down to whole steps.
    f.DriveFor(f.drive->starterTime + 0.1f);
    EXPECT_TRUE(f.drive->engineRunning());

    f.drive->SetEngine(false);
    // StartEngine skips the starter delay: the engine runs before another step has passed. The
    // pedal held since the start of the test then moves the car.
    f.drive->StartEngine();
    EXPECT_TRUE(f.drive->engineRunning());
    f.DriveFor(2.f);
    EXPECT_GT(f.ForwardSpeed(), 3.f);
}

TEST(DriveControllerTest, ACarThatTakesNoInputStaysWhereItIs) {
    DriveFixture f;
    f.BootCar(6.f);
    // No handbrake key is held and full throttle is fed, so the car has to hold itself on the 6
    // degree slope and ignore the pedal.
    f.drive->canControl = false;
    f.Pedal(1.f);
    f.Seconds(1.f);
    const glm::vec3 settled = f.car.root->transform().position();
    f.Seconds(3.f);
    EXPECT_LT(glm::length(f.car.root->transform().position() - settled), 0.05f);
}

TEST(DriveControllerTest, EngineSoundPitchFollowsRpmAndStopsWithTheEngine) {
    DriveFixture f;
    f.BootCar();
    AudioSource& sound = f.car.root->AddComponent<AudioSource>();
    sound.clip = AudioClip::CreateSilent("Engine", 22050, 1, 22050);
    f.drive->engineSound = &sound;
    f.Steps(2);
    // Two steps without throttle give the idle pitch, which sits near minPitch and is the base for
    // the rise checked below.
    const float idle_pitch = sound.pitch;
    EXPECT_NEAR(idle_pitch, f.drive->minPitch, 0.05f);
    f.Pedal(1.f);
    f.DriveFor(2.f);
    EXPECT_GT(sound.pitch, idle_pitch + 0.2f);
    f.drive->SetEngine(false);
    f.Steps(1);
    EXPECT_FALSE(sound.isPlaying());
}

TEST(DriveControllerTest, SpawnsOneChaseCameraWithTheKitsTag) {
    DriveFixture f;
    f.Boot([&](Scene& s) {
        AddGround(s);
        f.car = AddCar(s, f.setup, {0.f, f.car.RestHeight(f.setup), 0.f});
        f.car.root->AddComponent<PlayerDriver>();
        f.car.root->AddComponent<DriveController>().spawnCamera = true;
        Car other = AddCar(s, f.setup, {5.f, f.car.RestHeight(f.setup), 0.f}, "Other");
        other.root->AddComponent<PlayerDriver>();
        // Both cars ask for a camera, yet one is expected, and it follows the first car.
        other.root->AddComponent<DriveController>().spawnCamera = true;
    });
    f.Steps(1);
    GameObject* camera = f.scene().FindWithTag(DriveCamera::kTag);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<DriveCamera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<DriveCamera>()->target.get(), f.car.root);
    int count = 0;
    // Objects already marked for destruction may still be in the list, so they are left out of the
    // count.
    for (const auto& o : f.scene().objects()) count += !o->IsDestroying() && o->CompareTag(DriveCamera::kTag);
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace ts::testing
