// SDL events reach the engine's input as components read it: keys by position, the gamepad on the
// keyboard's axes and keys, touches and the mouse in drawable pixels.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/backend/sdl/gamepad_mapping.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_key_map.h"
#include "platform/input/input.h"

namespace ts {
namespace {

// One row of the key table; a `key` of None means the scancode must come through as no key at all.
struct ScancodeCase {
    SDL_Scancode scancode;
    KeyCode key;
};

TEST(SdlKeyMap, MapsKeysByPosition) {
    const ScancodeCase cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_DELETE, KeyCode::Delete},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
        {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
        {SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    // The scancode's name is streamed so that a failing row identifies itself.
    for (const ScancodeCase& c : cases)
        EXPECT_EQ(KeyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

// Goes the other way from the table above: it walks the KeyCode values from A to F12 as
// consecutive integers and searches the whole scancode range for one that maps to each. An
// enumerator inserted between those two ends is therefore checked as well and needs a scancode of
// its own.
TEST(SdlKeyMap, EveryLetterDigitAndFunctionKeyIsReachable) {
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::F12); ++k) {
        bool found = false;
        for (int s = 0; s < SDL_NUM_SCANCODES && !found; ++s)
            found = KeyForScancode(s) == static_cast<KeyCode>(k);
        EXPECT_TRUE(found) << KeyName(static_cast<KeyCode>(k));
    }
}

// Builds SDL events by hand and hands them straight to the feeder, so no window, event queue or
// real device takes part. A test sends events first, then steps a frame, then queries `input`.
class SdlInputTest : public ::testing::Test {
  protected:
    // Expects Handle to accept the event, which covers the ones that change nothing too, such as
    // key repeats and the mouse events SDL makes up for a touch.
    void Send(SDL_Event e) { EXPECT_TRUE(feeder.Handle(e)); }
    void Key(SDL_Scancode s, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = s;
        e.key.repeat = repeat;
        Send(e);
    }
    // Sends the same `which` as PadButton, so sticks, triggers and buttons all appear to come from
    // one controller.
    void Axis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Send(e);
    }
    void PadButton(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = b;
        Send(e);
    }
    // SDL_Event is a union, so `type` decides which member may be filled: motion for
    // SDL_MOUSEMOTION, and a left button event for anything else. `which` tells a real mouse from
    // SDL_TOUCH_MOUSEID.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    void Frame() { input.BeginFrame(1.f / 60.f); }

    Input input;
    // Declared after `input`, so it is constructed once the Input it refers to exists and is
    // destroyed before it.
    SdlInput feeder{input};
};

TEST_F(SdlInputTest, KeysHeldUntilReleasedAndRepeatsIgnored) {
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
    // The key is still down, so a repeat must not count as a new press: GetKey stays true while
    // GetKeyDown falls back to false.
    Key(SDL_SCANCODE_W, true, /*repeat=*/true);
    Frame();
    EXPECT_TRUE(input.GetKey(KeyCode::W));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
    Key(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST_F(SdlInputTest, LeftStickFeedsAxesWithUpPositive) {
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.f);
    // The stick has to be centred first: it and the triggers share the Vertical axis and the
    // larger push wins, so a stick still held up would compete with the left trigger.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -1.f);
}

// Raw SDL readings with the Vertical value they should combine to. The stick is signed, while the
// triggers run from 0 at rest to 32767.
struct PadCase {
    int16_t stick_y, left_trigger, right_trigger;
    float vertical;
};

TEST_F(SdlInputTest, StickUpAndRightTriggerDriveForward) {
    // A reading is divided by about 32767: 26214 gives 0.8 and 19661 gives 0.6, negative for the
    // brake. In the fifth row the stick is at 0.3 and the trigger at 0.9, so 0.9 is the answer and
    // not the sum 1.2. In the last row the stick's 0.9 beats the brake's 0.5 and keeps its own
    // sign.
    const PadCase cases[] = {
        {-32767, 0, 0, 1.f},         // stick pushed up: SDL's y is negative
        {32767, 0, 0, -1.f},         // pulled back
        {0, 0, 26214, 0.8f},         // throttle
        {0, 19661, 0, -0.6f},        // brake
        {-9830, 0, 29491, 0.9f},     // the trigger pushed further wins
        {-29491, 16384, 0, 0.9f},    // the stick pushed further wins
    };
    for (const PadCase& c : cases) {
        // All three inputs are set in each row, so nothing held by the previous row leaks into the
        // next.
        Axis(SDL_CONTROLLER_AXIS_LEFTY, c.stick_y);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.left_trigger);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.right_trigger);
        Frame();
        // The quotients are not exact, for example 26214 / 32767 = 0.80001, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(input.GetAxisRaw("Vertical"), c.vertical, 1e-3f)
            << c.stick_y << " " << c.left_trigger << " " << c.right_trigger;
    }
    // int16_t reaches one step further down than up, and -32768 / 32767 would be slightly below
    // -1. Both ends must still land exactly on full deflection.
    EXPECT_FLOAT_EQ(PadAxisValue(-32768), -1.f);
    EXPECT_FLOAT_EQ(PadAxisValue(32767), 1.f);
}

TEST_F(SdlInputTest, DpadPressesArrowKeysAndSharesThemWithTheKeyboard) {
    // The D-pad reports two keys at once, its own JoystickDpadUp and the UpArrow. The keyboard
    // then holds UpArrow as a second source.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Key(SDL_SCANCODE_UP, true);
    Frame();
    EXPECT_TRUE(input.GetKey(KeyCode::JoystickDpadUp));
    EXPECT_TRUE(input.GetKey(KeyCode::UpArrow));
    // Letting go of one source must not release a key the other still holds, so UpArrow goes up
    // only after the keyboard's release below.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::JoystickDpadUp));
    EXPECT_TRUE(input.GetKey(KeyCode::UpArrow)) << "the keyboard still holds it";
    Key(SDL_SCANCODE_UP, false);
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::UpArrow));

    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    PadButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::JoystickA));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::JoystickStart));
}

TEST_F(SdlInputTest, PositionsArriveInDrawablePixels) {
    // The first pair scales window coordinates, so the mouse at (10, 20) lands on (20, 40). The
    // second is the drawable size that a finger's 0 to 1 position is multiplied by: (0.5 * 640,
    // 0.25 * 400) = (320, 100).
    feeder.SetWindowScale({2.f, 2.f}, {640.f, 400.f});
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Frame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(20.f, 40.f));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number; the engine must see a small index, 0 for the first
    // finger down.
    finger.tfinger.fingerId = 991;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    // SDL's imitation mouse events for the same touch must not move the pointer again.
    Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(320.f, 100.f));
    EXPECT_EQ(input.mousePosition(), glm::vec2(320.f, 100.f));
    // The first finger also acts as the pointer and the left mouse button, so interface code
    // written for a mouse works with touch.
    EXPECT_TRUE(input.GetMouseButton(0));
    finger.type = SDL_FINGERUP;
    Send(finger);
    Frame();
    // A lifted finger stays readable for one frame with phase Ended, while the mouse button it
    // stood for is already up.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(SdlInputTest, MouseDragPlaysFingerZeroOnlyWhenAsked) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    Frame();

    // Switched on after the first click has been released and its frame run, so the drag below
    // starts with no button held.
    feeder.mouseDragAsTouch = true;
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Mouse(SDL_MOUSEMOTION, 25, 5);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The pointer went from x = 5 to x = 25; no window scale was set here, so the delta is 20
    // unscaled pixels.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(20.f, 0.f));
    Mouse(SDL_MOUSEBUTTONUP, 25, 5);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, TextAndWheelAndReleaseAll) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Zü");
    Send(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Just the precise field is filled and the whole-step `y` stays 0, so the 2 read back must
    // come from `preciseY`.
    wheel.wheel.preciseY = 2.f;
    Send(wheel);
    Key(SDL_SCANCODE_A, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_EQ(input.inputString(), "Zü");
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 2.f);

    // Focus lost: nothing stays held, not even the stick.
    feeder.ReleaseAll();
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::A));
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
    // No key-up was sent for A in between. The press counts as new only if ReleaseAll really
    // cleared the held state.
    Key(SDL_SCANCODE_A, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A)) << "a key pressed again after focus returns";
}

}  // namespace
}  // namespace ts
