/*
 * Builds the on-screen driving controls for a booted car and checks that they follow the shared
 * settings and act on the car. Touches are fed in screen pixels at places worked out from the
 * controls' own rectangles, so the tests do not depend on the layout. A step has to run after
 * building, after a settings change and after a touch before its effect is read.
 */
#include "kits/drive/drive_controls.h"

#include <gtest/gtest.h>

#include "kits/drive/drive_settings.h"
#include "kits/drive/drive_steering_wheel.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "tests/kits/drive/drive_fixture.h"

namespace ts::testing {
namespace {

// Looks up a child by a slash-separated path below the canvas root. Hidden children are found too,
// which the tests need when they check that a panel is switched off.
GameObject& Child(GameObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

TEST(DriveControlsTest, FollowsTheSchemeAndGearModeAtOnce) {
    DriveFixture f;
    f.BootCar();
    GameObject& canvas = BuildDriveControls(f.scene(), *f.drive);
    f.Steps(1);
    EXPECT_TRUE(Child(canvas, "Arrows").activeSelf());
    EXPECT_FALSE(Child(canvas, "Steering/Wheel").activeSelf());
    EXPECT_FALSE(Child(canvas, "Shift").activeSelf());

    // The canvas is already built here, so the panels must react to a settings change without
    // being rebuilt.
    DriveSettings::SetMobileControl(MobileControl::SteeringWheel);
    DriveSettings::SetGearMode(GearMode::Manual);
    f.Steps(1);
    EXPECT_FALSE(Child(canvas, "Arrows").activeSelf());
    EXPECT_TRUE(Child(canvas, "Steering/Wheel").activeSelf());
    EXPECT_TRUE(Child(canvas, "Shift").activeSelf());

    DriveSettings::SetMobileControl(MobileControl::TouchButtons);
    f.Steps(1);
    EXPECT_TRUE(Child(canvas, "Arrows").activeSelf());
    EXPECT_FALSE(Child(canvas, "Steering/Wheel").activeSelf());
}

TEST(DriveControlsTest, GasPadDrivesTheCarAndShiftButtonShifts) {
    DriveFixture f;
    DriveSettings::SetGearMode(GearMode::Manual);
    f.BootCar();
    GameObject& canvas = BuildDriveControls(f.scene(), *f.drive);
    f.Steps(1);
    const PixelRect gas = UiRect::ScreenRectOf(Child(canvas, "Pedals/Gas"));
    f.engine.input().FeedTouch(0, TouchPhase::Began, {gas.x + gas.width * 0.5f, gas.y + gas.height * 0.5f});
    f.DriveFor(2.f);
    EXPECT_GT(f.ForwardSpeed(), 3.f);
    // Manual mode was set before the boot because the controller refuses shifts in automatic.
    EXPECT_TRUE(Child(canvas, "Shift/ShiftUp").GetComponent<Button>()->Press());
    EXPECT_EQ(f.drive->gear(), 2);
}

TEST(DriveControlsTest, TheFingerOnTheWheelTurnsItAndLetGoItSpringsBack) {
    DriveFixture f;
    DriveSettings::SetMobileControl(MobileControl::SteeringWheel);
    f.BootCar();
    GameObject& canvas = BuildDriveControls(f.scene(), *f.drive);
    f.Steps(1);
    GameObject& wheel_object = Child(canvas, "Steering/Wheel");
    const DriveSteeringWheel* wheel = wheel_object.GetComponent<DriveSteeringWheel>();
    ASSERT_NE(wheel, nullptr);
    const PixelRect rim = UiRect::ScreenRectOf(wheel_object);
    // Screen y grows downwards, so an offset of (0, -80) from this centre is the top of the rim
    // and (80, 0) is its right side.
    const glm::vec2 centre{rim.x + rim.width * 0.5f, rim.y + rim.height * 0.5f};
    const PixelRect gas = UiRect::ScreenRectOf(Child(canvas, "Pedals/Gas"));
    Input& in = f.engine.input();
    // The first finger holds the gas; the second, on the wheel, is the one that steers.
    in.FeedTouch(0, TouchPhase::Began, {gas.x + gas.width * 0.5f, gas.y + gas.height * 0.5f});
    in.FeedTouch(1, TouchPhase::Began, centre + glm::vec2{0.f, -80.f});
    f.Steps(1);
    EXPECT_TRUE(wheel->held());
    in.FeedTouch(1, TouchPhase::Moved, centre + glm::vec2{80.f, 0.f});  // a quarter turn clockwise
    f.Steps(1);
    // The value is the turned angle as a share of maxAngle, positive clockwise: with a maxAngle of
    // 180, a quarter turn would read 0.5.
    EXPECT_NEAR(wheel->value(), 90.f / wheel->maxAngle, 0.01f);
    in.FeedTouch(0, TouchPhase::Ended, {gas.x + gas.width * 0.5f, gas.y + gas.height * 0.5f});
    in.FeedTouch(1, TouchPhase::Ended, centre + glm::vec2{80.f, 0.f});
    f.Steps(2);
    EXPECT_FALSE(wheel->held());
    // Two steps after release the wheel is on its way back; 60 steps later it must rest at exactly
    // 0, not just close to it.
    EXPECT_LT(wheel->value(), 90.f / wheel->maxAngle);
    f.Steps(60);
    EXPECT_EQ(wheel->value(), 0.f);
}

}  // namespace
}  // namespace ts::testing
