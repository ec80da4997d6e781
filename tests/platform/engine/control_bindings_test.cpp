/*
 * Feeds keys and gamepad readings into a bare Input and checks that axes and actions follow the
 * bindings in force. Bindings are indexed by Action and start from the defaults, so a test changes
 * just the rows it is about. What is fed becomes visible at BeginFrame, is queried after that, and
 * EndFrame closes the frame. The last two tests need no Input: they check how clashes between rows
 * are found and how gamepad inputs turn into names and back.
 */
#include <gtest/gtest.h>

#include "platform/input/control_bindings.h"
#include "platform/input/input.h"

namespace ts {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Replaces the whole row, keyboard and gamepad side together. A binding of {KeyCode::T, {}}
// therefore also takes away the action's gamepad input.
Bindings With(Action action, Binding binding) {
    Bindings b = DefaultBindings();
    b[static_cast<size_t>(action)] = binding;
    return b;
}

// Holds the key for one frame and reads the axis before the frame ends. It then releases the key
// and runs a second frame, so the next call on the same Input starts with nothing held.
float HeldAxis(Input& input, KeyCode key, const char* axis) {
    input.FeedKey(key, true);
    input.BeginFrame(kFrame);
    const float v = input.GetAxisRaw(axis);
    input.EndFrame();
    input.FeedKey(key, false);
    input.BeginFrame(kFrame);
    input.EndFrame();
    return v;
}

TEST(ControlBindings, TheAxesFollowTheBoundKeysAndTheArrowsYieldToABinding) {
    Input input;
    EXPECT_EQ(HeldAxis(input, KeyCode::W, "Vertical"), 1.f);
    EXPECT_EQ(HeldAxis(input, KeyCode::UpArrow, "Vertical"), 1.f) << "the arrows drive too by default";

    Bindings b = With(Action::Throttle, {KeyCode::T, {}});
    // Changing `key` alone keeps the row's gamepad side, unlike With.
    b[static_cast<size_t>(Action::Horn)].key = KeyCode::UpArrow;
    b[static_cast<size_t>(Action::SteerLeft)].key = KeyCode::J;
    input.SetBindings(b);
    EXPECT_EQ(HeldAxis(input, KeyCode::T, "Vertical"), 1.f);
    EXPECT_EQ(HeldAxis(input, KeyCode::W, "Vertical"), 0.f) << "the old key no longer drives";
    EXPECT_EQ(HeldAxis(input, KeyCode::UpArrow, "Vertical"), 0.f) << "an arrow given to the horn only honks";
    EXPECT_EQ(HeldAxis(input, KeyCode::J, "Horizontal"), -1.f);
    EXPECT_EQ(HeldAxis(input, KeyCode::A, "Horizontal"), 0.f);
    // LeftArrow was not given to any action, so it still steers even though SteerLeft itself moved
    // from A to J.
    EXPECT_EQ(HeldAxis(input, KeyCode::LeftArrow, "Horizontal"), -1.f);
    EXPECT_EQ(HeldAxis(input, KeyCode::S, "Vertical"), -1.f) << "the brake keeps its key";
}

TEST(ControlBindings, GamepadInputsDriveWhereTheyAreBound) {
    Input input;
    input.FeedPadAxis(PadAxis::RightTrigger, 0.7f);
    input.BeginFrame(kFrame);
    // The trigger's analogue value passes through unchanged, to the axis and to the action bound
    // to it.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.7f);
    EXPECT_FLOAT_EQ(input.GetActionValue(Action::Throttle), 0.7f);

    // Throttle on the A button: the trigger stops driving, A drives fully.
    input.SetBindings(With(Action::Throttle, {KeyCode::W, {KeyCode::JoystickA, PadAxis::None}}));
    input.BeginFrame(kFrame);
    // The trigger is still fed at 0.7 here; the zero shows that the binding decides what drives,
    // not the input being active.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.f);
    // Cleared so that the 1 below can come from the button alone.
    input.FeedPadAxis(PadAxis::RightTrigger, 0.f);
    input.FeedKey(KeyCode::JoystickA, true);
    input.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.f);
    input.FeedKey(KeyCode::JoystickA, false);

    // A stick inside its dead zone reads nothing.
    input.FeedPadAxis(PadAxis::LeftStickRight, 0.1f);
    input.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
}

TEST(ControlBindings, AnAxisBoundToAPressPressesOnceWhenItPassesHalfWay) {
    Input input;
    input.SetBindings(With(Action::GearUp, {KeyCode::E, {KeyCode::None, PadAxis::RightStickUp}}));
    // Traces one axis across the half-way mark: 0.3 is not a press, 0.8 presses, 1.0 just holds,
    // 0.2 releases, and 0.9 presses again. `down` and `up` are true just in the frame of the
    // crossing.
    const struct {
        float value;
        bool down, held, up;
    } steps[] = {{0.3f, false, false, false},
                 {0.8f, true, true, false},
                 {1.f, false, true, false},
                 {0.2f, false, false, true},
                 {0.9f, true, true, false}};
    for (const auto& s : steps) {
        input.FeedPadAxis(PadAxis::RightStickUp, s.value);
        input.BeginFrame(kFrame);
        EXPECT_EQ(input.GetActionDown(Action::GearUp), s.down) << s.value;
        EXPECT_EQ(input.GetAction(Action::GearUp), s.held) << s.value;
        EXPECT_EQ(input.GetActionUp(Action::GearUp), s.up) << s.value;
        input.EndFrame();
    }
    // Once something acted on the press, nothing else sees it this frame.
    input.FeedPadAxis(PadAxis::RightStickUp, 0.f);
    // The loop left the axis at 0.9, still held. This frame at 0 releases it, so that the 1 that
    // follows is a new press.
    input.BeginFrame(kFrame);
    input.FeedPadAxis(PadAxis::RightStickUp, 1.f);
    // The key and the axis press GearUp in the same frame, and a single UseActionDown must use up
    // both.
    input.FeedKey(KeyCode::E, true);
    input.BeginFrame(kFrame);
    input.UseActionDown(Action::GearUp);
    EXPECT_FALSE(input.GetActionDown(Action::GearUp));
    // Using the press hides the down edge but not the fact that the action is held.
    EXPECT_TRUE(input.GetAction(Action::GearUp));
}

TEST(ControlBindings, SharedInputsAreFlaggedOnBothRowsAndUnboundOnesNever) {
    EXPECT_FALSE(FindConflicts(DefaultBindings()).any()) << "the game's own controls";
    Bindings b = DefaultBindings();
    // W is already the throttle's key and JoystickY the camera's button, so each change makes a
    // clash with a row that was not touched. Both rows of the pair must be flagged.
    b[static_cast<size_t>(Action::Brake)].key = KeyCode::W;
    b[static_cast<size_t>(Action::Horn)].pad = {KeyCode::JoystickY, PadAxis::None};
    // Two empty rows hold equal values, yet having no input in common with another unbound row is
    // not a clash.
    b[static_cast<size_t>(Action::GearUp)] = {};
    b[static_cast<size_t>(Action::GearDown)] = {};
    const Conflicts c = FindConflicts(b);
    for (Action a : {Action::Throttle, Action::Brake}) EXPECT_TRUE(c.key[static_cast<size_t>(a)]);
    for (Action a : {Action::Horn, Action::Camera}) EXPECT_TRUE(c.pad[static_cast<size_t>(a)]);
    for (Action a : {Action::GearUp, Action::GearDown, Action::Pause}) {
        EXPECT_FALSE(c.key[static_cast<size_t>(a)]) << ActionName(a);
        EXPECT_FALSE(c.pad[static_cast<size_t>(a)]) << ActionName(a);
    }
    // The horn clashes on the gamepad side only; the keyboard and gamepad columns are judged
    // separately.
    EXPECT_FALSE(c.key[static_cast<size_t>(Action::Horn)]);
}

TEST(ControlBindings, GamepadNamesRoundTripAndKeyboardKeysAreNotGamepadInputs) {
    for (size_t a = 1; a < kPadAxisCount; ++a) {
        const PadInput axis{KeyCode::None, static_cast<PadAxis>(a)};
        EXPECT_EQ(PadInputFromName(PadInputName(axis)), axis) << PadInputName(axis);
    }
    // Steps through the codes as integers, so it relies on the gamepad buttons standing together
    // in KeyCode from JoystickA to JoystickDpadRight.
    for (KeyCode k = KeyCode::JoystickA; k <= KeyCode::JoystickDpadRight;
         k = static_cast<KeyCode>(static_cast<int>(k) + 1)) {
        const PadInput button{k, PadAxis::None};
        EXPECT_EQ(PadInputFromName(PadInputName(button)), button) << KeyName(k);
    }
    // Keyboard key names, a word that merely resembles a gamepad input, and empty text must all
    // give no result.
    for (const char* not_pad : {"W", "Space", "Trigger", ""})
        EXPECT_FALSE(PadInputFromName(not_pad)) << not_pad;
    EXPECT_EQ(KeyLabel(KeyCode::UpArrow), "Up arrow");
    EXPECT_EQ(PadInputLabel({KeyCode::None, PadAxis::RightTrigger}), "RT");
}

}  // namespace
}  // namespace ts
