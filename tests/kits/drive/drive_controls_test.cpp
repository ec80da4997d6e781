#include "kits/drive/drive_controls.h"

#include <gtest/gtest.h>

#include "kits/drive/drive_settings.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "tests/kits/drive/drive_fixture.h"

namespace ts::testing {
namespace {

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
    EXPECT_TRUE(Child(canvas, "Shift/ShiftUp").GetComponent<Button>()->Press());
    EXPECT_EQ(f.drive->gear(), 2);
}

}  // namespace
}  // namespace ts::testing
