/*
 * Runs the immediate GUI and the notice board frame by frame and checks the list of draw commands
 * they leave behind. Overlay issues a label and a button from OnGui; the fixture's pointer calls
 * then decide whether the button reports a click.
 */
#include <gtest/gtest.h>

#include "platform/ui/immediate_gui.h"
#include "platform/ui/notice_board.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

// Draws one button a frame, as a debug overlay would.
class Overlay : public Component {
  public:
    void Awake() override { engine().System<ImmediateGui>(); }
    void OnGui() override {
        ImmediateGui& gui = engine().System<ImmediateGui>();
        gui.Label({10, 10, 200, 20}, "Speed 42");
        if (gui.Button({100, 100, 120, 40}, "Reset")) ++clicks;
    }
    int clicks = 0;
};

class ImmediateGuiTest : public UiFixture {};

TEST_F(ImmediateGuiTest, ButtonIsTrueInTheReleaseFrameOnlyAndCommandsAreRebuiltEachFrame) {
    Overlay& overlay = scene().CreateObject("Overlay").AddComponent<Overlay>();
    Frames(3);
    // This reference is kept across frames, so commands() must keep returning the same list,
    // refilled in place.
    const auto& commands = engine.System<ImmediateGui>().commands();
    ASSERT_EQ(commands.size(), 2u) << "one frame's commands, not three frames'";
    EXPECT_EQ(commands[0].kind, GuiCommandKind::Label);
    EXPECT_EQ(commands[1].text, "Reset");

    Down({150, 120});
    EXPECT_TRUE(commands[1].held);
    EXPECT_EQ(overlay.clicks, 0);
    Up({150, 120});
    EXPECT_EQ(overlay.clicks, 1);
    Frames(2);
    EXPECT_EQ(overlay.clicks, 1);

    // Two crossed gestures: pressed outside and released on the button, then the reverse. Neither
    // may count.
    Down({500, 500});
    Up({150, 120});
    Down({150, 120});
    Up({500, 500});
    EXPECT_EQ(overlay.clicks, 1) << "press and release must both be on the button";
}

TEST_F(ImmediateGuiTest, NoticesShowForSixSecondsThenGo) {
    engine.System<NoticeBoard>();
    const auto& commands = engine.System<ImmediateGui>().commands();
    engine.Notify("Your progress could not be saved");
    Frame();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, GuiCommandKind::Box);
    EXPECT_EQ(commands[0].text, "Your progress could not be saved");
    EXPECT_FLOAT_EQ(commands[0].style.color.a, 1.f);
    // The notice has now been up for over 5.8 seconds, and the next step of 0.3 takes it past six.
    engine.Frame(5.8f);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_LT(commands[0].style.color.a, 1.f) << "fading out";
    engine.Frame(0.3f);
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace ts::testing
