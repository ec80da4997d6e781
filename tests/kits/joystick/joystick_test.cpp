/*
 * Puts a joystick and a drag area on one canvas and checks how each follows fingers, with the
 * joystick also driven by the mouse. Input is fed in screen pixels with y down, while the joystick
 * value and the drag distance have y up, so vertical signs flip. A finger belongs to the control
 * it first lands on, and each fed touch is followed by a frame so that the controls see it.
 */
#include "kits/joystick/joystick.h"

#include <gtest/gtest.h>

#include "kits/joystick/touch_field.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace ts {
namespace {

// A 1280 x 720 screen: a 200 px stick centred at (200, 520) in screen pixels (y down) and a drag
// area over the right half.
struct Pad {
    Engine engine{EngineConfig{1}};
    Joystick* stick = nullptr;
    TouchField* field = nullptr;
    GameObject* knob = nullptr;

    Pad() {
        engine.scenes().Register(
            {"Test", [this](Scene& s) {
                 GameObject& canvas = s.CreateObject("Canvas");
                 canvas.AddComponent<Canvas>();
                 GameObject& base = s.CreateObject("Stick", &canvas.transform());
                 // Anchored to the bottom left with its pivot in the middle, the stick has its
                 // centre 200 px above the bottom edge: 720 - 200 = 520 with y down. Its radius is
                 // 100 px, which the expected values below divide by.
                 base.AddComponent<UiRect>().SetAnchoredRect({0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200});
                 knob = &s.CreateObject("Knob", &base.transform());
                 knob->AddComponent<UiRect>().SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
                 stick = &base.AddComponent<Joystick>();
                 stick->knob = knob;
                 stick->horizontalAxis = "Horizontal";
                 stick->verticalAxis = "Vertical";
                 GameObject& area = s.CreateObject("Drag", &canvas.transform());
                 // Anchored at the bottom right, the area covers x from 640 to 1280 over the full
                 // height, clear of the stick.
                 area.AddComponent<UiRect>().SetAnchoredRect({1, 0}, {1, 0}, {0, 0}, {640, 720});
                 field = &area.AddComponent<TouchField>();
             }});
        engine.Boot("Test");
        Frame();
    }
    void Frame() { engine.Frame(0.02f); }
    // Runs a frame after each event, so two events in a row are never merged into one frame.
    void Touch(int id, TouchPhase phase, glm::vec2 at) {
        engine.input().FeedTouch(id, phase, at);
        Frame();
    }
};

TEST(Joystick, AFingerFromTheBaseSetsTheValueAndFeedsTheAxes) {
    Pad t;
    t.Touch(1, TouchPhase::Began, {200, 520});
    EXPECT_TRUE(t.stick->held());
    EXPECT_EQ(t.stick->value, glm::vec2(0));
    t.Touch(1, TouchPhase::Moved, {250, 470});  // right and up by a half radius
    // The finger is (50, -50) px from the centre; divided by the radius of 100 and with y flipped,
    // that is (0.5, 0.5).
    EXPECT_NEAR(t.stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(t.stick->Vertical(), 0.5f, 1e-4f);
    EXPECT_NEAR(t.engine.input().GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(t.engine.input().GetAxis("Vertical"), 0.5f, 1e-4f);
    UiRect* knob = t.knob->GetComponent<UiRect>();
    // The offsets are the knob's edges relative to its anchor, so their mean is how far it has
    // moved: 50 for half a radius.
    EXPECT_NEAR((knob->offsetMin.x + knob->offsetMax.x) / 2.f, 50.f, 1e-3f);

    t.Touch(1, TouchPhase::Moved, {600, 520});  // far outside: clamped to the rim, still held
    // An offset of 400 px would be 4 radii; the length is cut to 1 and the direction kept.
    EXPECT_NEAR(t.stick->Horizontal(), 1.f, 1e-4f);
    EXPECT_NEAR(t.stick->Vertical(), 0.f, 1e-4f);

    t.Touch(1, TouchPhase::Ended, {600, 520});
    EXPECT_FALSE(t.stick->held());
    EXPECT_EQ(t.stick->value, glm::vec2(0));
    EXPECT_EQ(t.engine.input().GetAxis("Horizontal"), 0.f);
}

TEST(Joystick, IgnoresFingersThatStartOutsideAndSmallOffsets) {
    Pad t;
    t.Touch(2, TouchPhase::Began, {500, 520});
    // The finger slides onto the stick, 20 px from its centre, but it landed 300 px away and so
    // does not take hold.
    t.Touch(2, TouchPhase::Moved, {220, 520});
    EXPECT_FALSE(t.stick->held());
    EXPECT_EQ(t.stick->value, glm::vec2(0));
    t.Touch(2, TouchPhase::Ended, {220, 520});
    t.Touch(3, TouchPhase::Began, {205, 520});  // inside the dead zone
    EXPECT_TRUE(t.stick->held());
    // 5 px is 0.05 of the radius: the stick is held but still reads zero.
    EXPECT_EQ(t.stick->value, glm::vec2(0));
}

TEST(Joystick, WorksWithTheMouse) {
    Pad t;
    Input& in = t.engine.input();
    // The pointer must be over the stick before the button goes down, as the press decides what is
    // grabbed.
    in.FeedPointerPosition({200, 520});
    in.FeedMouseButton(0, true);
    t.Frame();
    in.FeedPointerPosition({200, 620});  // down by a radius
    t.Frame();
    EXPECT_NEAR(t.stick->Vertical(), -1.f, 1e-4f);
    in.FeedMouseButton(0, false);
    t.Frame();
    EXPECT_EQ(t.stick->value, glm::vec2(0));
}

TEST(TouchField, ReportsTheDragSinceTheLastFrameWhileHeld) {
    Pad t;
    t.Touch(4, TouchPhase::Began, {900, 300});
    EXPECT_EQ(t.field->TouchDist, glm::vec2(0));
    t.Touch(4, TouchPhase::Moved, {930, 290});
    EXPECT_EQ(t.field->TouchDist, glm::vec2(30, 10));  // y up
    t.Touch(4, TouchPhase::Stationary, {930, 290});
    // The distance covers one frame and is not a running total, so a resting finger gives zero.
    EXPECT_EQ(t.field->TouchDist, glm::vec2(0));
    t.Touch(4, TouchPhase::Ended, {950, 290});
    // The last 20 px arrive with the release and are not reported.
    EXPECT_EQ(t.field->TouchDist, glm::vec2(0));
    EXPECT_FALSE(t.field->held());
    // The stick's finger does not turn the camera.
    t.Touch(5, TouchPhase::Began, {200, 520});
    t.Touch(5, TouchPhase::Moved, {260, 520});
    EXPECT_EQ(t.field->TouchDist, glm::vec2(0));
}

}  // namespace
}  // namespace ts
