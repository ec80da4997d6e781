/*
 * Checks that pointer enter and exit events come in matched pairs, whether the pointer moves or
 * the widget under it changes. The fixture builds one set of widgets, and watchers write each
 * event to a log that TakePointerLog() returns and empties. A test acts, runs frames and compares
 * what was logged since the last take, so events caused by its set-up have to be taken out first.
 * Besides movement, the causes covered are hiding, locking, destroying, lifting a finger and
 * changing the scene.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

using Log = std::vector<std::string>;

// Destroys its target while the frame draws, after the UI's last look at it in that frame.
class DestroyWhileDrawing : public Component {
  public:
    Ref<GameObject> target;
    void OnGui() override {
        if (target) scene().Destroy(*target);
        // Cleared so that later draws do not ask for the destruction again.
        target = nullptr;
    }
};

class PointerEventsTest : public UiFixture {
  protected:
    PointerEventsTest() {
        Canvas& canvas = MakeCanvas();
        Transform& root = canvas.transform();
        a = &MakeWidget<Button>("A", root, 100, 100, 200, 50);
        MakeWidget<Text>("ALabel", a->transform(), 20, 10, 100, 30).text = "Buy";
        // B starts at y 150, where A ends, so the pointer can go from one to the other with no gap
        // between them.
        b = &MakeWidget<Button>("B", root, 100, 150, 200, 50);
        MakeWidget<Image>("Backdrop", root, 400, 100, 200, 200);
        slider = &MakeWidget<Slider>("Slider", root, 700, 100, 200, 40);
        toggle = &MakeWidget<Toggle>("Toggle", root, 700, 200, 60, 60);
        WatchPointer(*a, "A");
        WatchPointer(*b, "B");
        WatchPointer(*slider, "Slider");
        WatchPointer(*toggle, "Toggle");
        Frame();
    }

    void MoveTo(glm::vec2 p) {
        PointerTo(p);
        Frame();
    }

    Button* a = nullptr;
    Button* b = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    const glm::vec2 on_a{150, 125}, on_label{130, 120}, on_b{150, 175}, on_image{500, 200}, off{640, 600},
        on_slider{800, 120}, on_toggle{730, 230};
};

TEST_F(PointerEventsTest, MovesAndChangesFireEachEnterAndExitOnce) {
    struct Move {
        const char* name;
        std::function<void()> act;
        Log expected;
    };
    // The rows run in order on the same widgets, and each starts with the pointer where the row
    // before left it. Moving or removing one changes what the next should log.
    const std::vector<Move> moves = {
        {"onto A", [&] { MoveTo(on_a); }, {"enter A"}},
        {"onto A's label", [&] { MoveTo(on_label); }, {}},
        {"resting there", [&] { Frames(5); }, {}},
        {"straight onto B", [&] { MoveTo(on_b); }, {"exit A", "enter B"}},
        {"automation presses B without moving",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 b->Press();
                 Frame();
             }
         },
         {}},
        {"a click that does not move", [&] { Click(on_b); }, {}},
        {"onto a plain image", [&] { MoveTo(on_image); }, {"exit B"}},
        {"off everything", [&] { MoveTo(off); }, {}},
        {"onto the slider and dragging it off",
         [&] {
             // The pointer arrives and presses in the same frame, which gives the enter. The exit
             // comes when it moves off, even though the button is still held, and the release adds
             // nothing.
             Down(on_slider);
             MoveTo(off);
             Up(off);
         },
         {"enter Slider", "exit Slider"}},
        {"onto the slider, which is hidden",
         [&] {
             MoveTo(on_slider);
             slider->gameObject().SetActive(false);
             Frame();
         },
         {"enter Slider", "exit Slider"}},
        {"onto the toggle, which is locked and unlocked",
         [&] {
             MoveTo(on_toggle);
             // The pointer does not move in this row. Locking alone ends the hover, and unlocking
             // starts it again.
             toggle->interactable = false;
             Frame();
             toggle->interactable = true;
             Frame();
         },
         {"enter Toggle", "exit Toggle", "enter Toggle"}},
        {"the toggle destroyed under the pointer",
         [&] {
             // This has to be the last row that uses the toggle, because the pointer to it is not
             // valid afterwards. The extra frames would show a second exit.
             scene().Destroy(toggle->gameObject());
             Frames(3);
         },
         {"exit Toggle"}},
    };
    for (const Move& m : moves) {
        m.act();
        EXPECT_EQ(TakePointerLog(), m.expected) << m.name;
    }
}

TEST_F(PointerEventsTest, AWidgetDestroyedAfterTheUiLookedStillGetsItsExit) {
    MoveTo(on_a);
    // Throws away the enter from the move, so only what follows the destruction is compared.
    TakePointerLog();
    scene().CreateObject("Destroyer").AddComponent<DestroyWhileDrawing>().target = &a->gameObject();
    // A is destroyed while a frame draws, so the second frame gives the UI a chance to notice and
    // report it.
    Frames(2);
    EXPECT_EQ(TakePointerLog(), Log{"exit A"});
    EXPECT_EQ(ui().hovered(), nullptr);
}

TEST_F(PointerEventsTest, ALiftedFingerLeavesUntilThePointerMovesAgain) {
    Input& in = engine.input();
    in.FeedTouch(0, TouchPhase::Began, on_a);
    Frame();
    in.FeedTouch(0, TouchPhase::Ended, on_a);
    // The last known position is still over A, so the extra frames show that resting there does
    // not bring the hover back.
    Frames(3);
    EXPECT_EQ(TakePointerLog(), (Log{"enter A", "exit A"}));
    EXPECT_EQ(ui().hovered(), nullptr);

    // One pixel is enough to count as movement.
    MoveTo(on_a + glm::vec2(1.f, 0.f));
    EXPECT_EQ(TakePointerLog(), Log{"enter A"});

    // Where mouse drags arrive as touches, a click keeps the hover.
    ui().liftedFingerLeaves = false;
    // A is already hovered from the move above, so this tap should log neither an enter nor an
    // exit.
    in.FeedTouch(0, TouchPhase::Began, on_a);
    Frame();
    in.FeedTouch(0, TouchPhase::Ended, on_a);
    Frames(3);
    EXPECT_EQ(TakePointerLog(), Log{});
}

TEST_F(PointerEventsTest, LeavingTheSceneExitsTheHoveredWidget) {
    engine.scenes().Register({"Other", [](Scene&) {}});
    MoveTo(on_b);
    TakePointerLog();
    engine.scenes().LoadScene("Other");
    // The exit must have been logged by the end of this single frame. The two frames further down
    // check that it is not sent twice.
    Frame();
    EXPECT_EQ(TakePointerLog(), Log{"exit B"});
    Frames(2);
    EXPECT_EQ(TakePointerLog(), Log{});
}

}  // namespace
}  // namespace ts::testing
