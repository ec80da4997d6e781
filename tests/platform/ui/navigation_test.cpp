/*
 * Drives the keyboard and D-pad highlight over a grid of buttons and checks where it goes and what
 * it presses. Each key goes through Key(), which runs one frame with the key down and one with it
 * up, and the tests then read the highlight from the UI system. Button listeners append their
 * names to one shared string, so a press that is doubled, misplaced or unwanted shows up in it.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

// A two-by-two grid of buttons:  A B
//                                C D
class NavigationTest : public UiFixture {
  protected:
    NavigationTest() : canvas(MakeCanvas()) {
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            // Columns start at x 100 and 400, rows at y 100 and 200, so i = 3 puts D at (400,
            // 200).
            Button& b = MakeWidget<Button>(names[i], canvas.transform(), 100.f + 300.f * (i % 2),
                                           100.f + 100.f * (i / 2), 200, 50);
            // The name is copied into the listener, since the array it comes from ends with the
            // constructor.
            b.onClick.AddListener([this, name = std::string(names[i])] { pressed += name; });
            buttons.push_back(&b);
        }
    }
    Widget* focus() { return ui().navigationFocus(); }
    Canvas& canvas;
    std::vector<Button*> buttons;
    std::string pressed;
};

TEST_F(NavigationTest, TabWalksTheButtonsInHierarchyOrderAndWraps) {
    Key(KeyCode::Tab);
    EXPECT_EQ(focus(), buttons[0]);
    // Four steps from A: B, C, D and back to A.
    for (int i = 1; i <= 4; ++i) Key(KeyCode::Tab);
    EXPECT_EQ(focus(), buttons[0]) << "wrapped round";
    // Shift is fed directly because Key() would release it before Tab arrives. Going back from A
    // wraps to D.
    engine.input().FeedKey(KeyCode::LeftShift, true);
    Key(KeyCode::Tab);
    engine.input().FeedKey(KeyCode::LeftShift, false);
    EXPECT_EQ(focus(), buttons[3]);
    Key(KeyCode::Return);
    Key(KeyCode::JoystickA);
    EXPECT_EQ(pressed, "DD");
}

TEST_F(NavigationTest, ArrowsGoToTheNearestButtonInThatDirection) {
    Key(KeyCode::RightArrow);
    EXPECT_EQ(focus(), nullptr) << "arrow keys also steer: they never start the highlight";
    Key(KeyCode::JoystickDpadDown);
    EXPECT_EQ(focus(), buttons[0]) << "the D-pad starts at the top-left button";
    struct Step {
        KeyCode key;
        int expected;
    };
    const Step steps[] = {
        {KeyCode::RightArrow, 1},     {KeyCode::DownArrow, 3},
        {KeyCode::LeftArrow, 2},      {KeyCode::LeftArrow, 2},  // nothing further left
        {KeyCode::JoystickDpadUp, 0},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(focus(), buttons[s.expected]) << KeyName(s.key);
    }
    Key(KeyCode::Return);
    EXPECT_EQ(pressed, "A");
}

TEST_F(NavigationTest, AScreensFirstSelectionTakesTheFirstPressWhileItIsShown) {
    ui().SetFirstSelected(buttons[3]);
    Key(KeyCode::JoystickDpadDown);
    EXPECT_EQ(focus(), buttons[3]) << "the D-pad starts at the screen's main action";
    // Without clearing the highlight, the next D-pad press would move it instead of starting
    // afresh.
    ui().SetNavigationFocus(nullptr);
    buttons[3]->gameObject().SetActive(false);
    Key(KeyCode::JoystickDpadDown);
    EXPECT_EQ(focus(), buttons[0]) << "a hidden first selection falls back to the top-left button";
}

TEST_F(NavigationTest, TheTopmostCanvasWithButtonsTakesTheHighlight) {
    Canvas& dialog = MakeCanvas("Dialog", 5);
    Toggle& remember = MakeWidget<Toggle>("Remember", dialog.transform(), 500, 500, 40, 40);
    Key(KeyCode::Tab);
    EXPECT_EQ(focus(), &remember);
    Key(KeyCode::Return);
    EXPECT_TRUE(remember.isOn()) << "a highlighted toggle flips";

    dialog.gameObject().SetActive(false);
    // The highlight is dropped during a frame, so one has to run after the canvas is hidden.
    Frame();
    EXPECT_EQ(focus(), nullptr) << "the highlight leaves with its canvas";
    Key(KeyCode::Tab);
    EXPECT_EQ(focus(), buttons[0]);
    buttons[1]->interactable = false;
    Key(KeyCode::Tab);
    EXPECT_EQ(focus(), buttons[2]) << "locked buttons are skipped";
    // This point lies on none of the buttons, so the click itself presses nothing.
    Click({10, 700});
    EXPECT_EQ(focus(), nullptr) << "the pointer hides the highlight";
    Key(KeyCode::Return);
    EXPECT_EQ(pressed, "");
}

TEST_F(NavigationTest, ReturnInAFocusedFieldEndsTheEditInsteadOfPressing) {
    InputField& field = MakeWidget<InputField>("Name", canvas.transform(), 100, 400, 300, 40);
    // Puts the highlight on a button first, so that Return has something it could wrongly press.
    Key(KeyCode::Tab);
    Click({200, 420});
    EXPECT_TRUE(field.isFocused());
    Key(KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(pressed, "");
}

}  // namespace
}  // namespace ts::testing
