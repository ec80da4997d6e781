/*
 * Checks which widget receives a press, a drag or a wheel turn, and what buttons, sliders and
 * dropdowns make of it. Input is fed to the engine, and a frame has to run before the UI acts on
 * it; Down(), Up() and Click() include those frames, while PointerTo() does not. Results are read
 * from counters and event lists filled by listeners, and from the widgets' own state. Several
 * tests stack widgets on the same spot, so that a click reaching the wrong one is counted.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

class PointerTest : public UiFixture {
  protected:
    // The listener keeps a reference to the counter, so the counter must live as long as the
    // button can be clicked.
    Button& MakeButton(const std::string& name, Transform& parent, float x, float y, float w, float h,
                       int& clicks) {
        Button& b = MakeWidget<Button>(name, parent, x, y, w, h);
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(PointerTest, ButtonClicksOnceOnlyWhenPressedAndReleasedOverIt) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Buy", canvas.transform(), 100, 100, 200, 50, clicks);
    const glm::vec2 on{150, 120}, off{600, 600};

    struct Case {
        const char* name;
        std::function<void()> act;
        int expected;
    };
    const Case cases[] = {
        {"press and release over it", [&] { Click(on); }, 1},
        {"held for frames first",
         [&] {
             Down(on);
             Frames(5);
             Up(on);
         },
         1},
        {"press and release between two frames",
         [&] {
             PointerTo(on);
             // Both edges arrive before any frame runs, and the click must still count although no
             // frame sees the button held.
             engine.input().FeedMouseButton(0, true);
             engine.input().FeedMouseButton(0, false);
             Frame();
         },
         1},
        {"released elsewhere",
         [&] {
             Down(on);
             Up(off);
         },
         0},
        {"pressed elsewhere",
         [&] {
             Down(off);
             Up(on);
         },
         0},
        {"dragged off and back before the release",
         [&] {
             Down(on);
             // Leaving does not cancel the press: what counts is where it began and where it is
             // released.
             PointerTo(off);
             Frame();
             Up(on);
         },
         1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        c.act();
        // Extra frames give a late or repeated click time to show up in the count.
        Frames(2);
        EXPECT_EQ(clicks, c.expected) << c.name;
    }
}

TEST_F(PointerTest, ATapClicksLikeTheMouse) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Buy", canvas.transform(), 100, 100, 200, 50, clicks);
    engine.input().FeedTouch(0, TouchPhase::Began, {150, 120});
    Frame();
    EXPECT_TRUE(ui().PointerOverUi());
    // The finger has slid by (10, 5) but is still on the button, so the tap counts as a click.
    engine.input().FeedTouch(0, TouchPhase::Ended, {160, 125});
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TopmostWidgetTakesTheClick) {
    Canvas& canvas = MakeCanvas();
    int below = 0, panel_clicks = 0;
    MakeButton("Below", canvas.transform(), 100, 100, 200, 50, below);
    // The box has a rect but no widget, so it does not block the pointer itself; only the button
    // inside it can.
    GameObject& panel = MakeBox("Panel", canvas.transform(), 0, 0, 1280, 720);
    MakeButton("PanelButton", panel.transform(), 100, 100, 200, 50, panel_clicks);
    const glm::vec2 p{150, 120};

    panel.SetActive(false);
    Click(p);
    EXPECT_EQ(below, 1) << "a hidden panel's button is not hit and the one below is";
    EXPECT_EQ(panel_clicks, 0);

    panel.SetActive(true);
    Click(p);
    EXPECT_EQ(panel_clicks, 1);
    EXPECT_EQ(below, 1) << "the panel's button hides the one below";

    // A panel background blocks the pointer unless it opts out.
    panel.SetActive(false);
    Image& backdrop = MakeWidget<Image>("Backdrop", canvas.transform(), 0, 0, 1280, 720);
    Click(p);
    EXPECT_EQ(below, 1);
    backdrop.raycastTarget = false;
    Click(p);
    EXPECT_EQ(below, 2);
    // Switched back on, so that the canvas group alone is what lets the next click through.
    backdrop.raycastTarget = true;
    backdrop.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Click(p);
    EXPECT_EQ(below, 3);
}

TEST_F(PointerTest, HigherCanvasWinsWhateverTheCreationOrder) {
    // The higher canvas is created first, so a rule that favours the newest would pick the wrong
    // button.
    Canvas& high = MakeCanvas("High", 10);
    Canvas& low = MakeCanvas("Low", 0);
    int high_clicks = 0, low_clicks = 0;
    MakeButton("A", high.transform(), 0, 0, 100, 100, high_clicks);
    MakeButton("B", low.transform(), 0, 0, 100, 100, low_clicks);
    Click({50, 50});
    EXPECT_EQ(high_clicks, 1);
    EXPECT_EQ(low_clicks, 0);
}

TEST_F(PointerTest, LabelAndIconOfAButtonPassTheClickToIt) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    Button& b = MakeButton("Buy", canvas.transform(), 100, 100, 200, 50, clicks);
    // The label has no UiRect and so takes the whole rect of the button, which puts (250, 140) on
    // it.
    Text& label = scene().CreateObject("Label", &b.transform()).AddComponent<Text>();
    label.text = "BUY";
    label.raycastTarget = true;
    MakeWidget<Image>("Icon", b.transform(), 0, 0, 20, 20);
    Click({105, 105});  // on the icon
    Click({250, 140});  // on the label only
    EXPECT_EQ(clicks, 2);
    // The button describes itself by the text of its child label.
    EXPECT_EQ(b.Describe(), "label=\"BUY\"");
}

TEST_F(PointerTest, PointerOverUiCoversDragsThatStartOnAWidget) {
    Canvas& canvas = MakeCanvas();
    MakeWidget<Image>("Panel", canvas.transform(), 0, 0, 200, 200);
    PointerTo({100, 100});
    Frame();
    EXPECT_TRUE(ui().PointerOverUi());
    PointerTo({600, 400});
    Frame();
    EXPECT_FALSE(ui().PointerOverUi());

    Down({100, 100});
    PointerTo({600, 400});
    Frame();
    EXPECT_TRUE(ui().PointerOverUi()) << "a drag begun on the panel stays the UI's";
    Up({600, 400});
    // Up() has already run the frame of the release. The UI gives the pointer up only in the next
    // one.
    EXPECT_TRUE(ui().PointerOverUi()) << "and so does its release";
    Frame();
    EXPECT_FALSE(ui().PointerOverUi());

    // A drag begun on empty space is not kept from the UI: once over the panel, the pointer counts
    // as over it.
    Down({600, 400});
    PointerTo({100, 100});
    Frame();
    EXPECT_TRUE(ui().PointerOverUi());
    Up({100, 100});
}

TEST_F(PointerTest, SliderFollowsTheDragClampedToItsRange) {
    Canvas& canvas = MakeCanvas();
    Slider& s = MakeWidget<Slider>("Volume", canvas.transform(), 100, 100, 400, 20);
    s.minValue = 10.f;
    s.maxValue = 20.f;
    std::vector<float> events;
    s.onValueChanged.AddListener([&](float v) { events.push_back(v); });

    // The handle (18 px across) travels between x 109 and 491, so all of it stays on the slider.
    Down({204.5f, 110});
    EXPECT_FLOAT_EQ(s.value(), 12.5f) << "the value jumps to the press";
    PointerTo({395.5f, 300});  // off the slider: still follows along its axis
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 17.5f);
    PointerTo({900, 110});
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 20.f);
    Up({900, 110});
    PointerTo({100, 110});
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 20.f) << "the release ends the drag";
    // One event per change. The move after the release adds none.
    EXPECT_EQ(events, (std::vector<float>{12.5f, 17.5f, 20.f}));

    s.wholeNumbers = true;
    s.direction = SliderDirection::RightToLeft;
    // Counted from the right end, (491 - 363) / 382 is about 0.335, so the value is 13.35 and
    // rounds to 13.
    Click({363, 110});  // a third of the travel from the right end
    EXPECT_FLOAT_EQ(s.value(), 13.f);
    EXPECT_EQ(s.Describe(), "value=13");

    // At the end of its travel the whole handle lies on the slider: a press on its outer half
    // still lands on it and drags it.
    s.direction = SliderDirection::LeftToRight;
    s.SetValue(10.f);
    // At the minimum the handle is centred on x 109 and covers 100 to 118, so 102 is on its outer
    // half.
    Down({102, 110});
    EXPECT_EQ(ui().pressed(), &s);
    PointerTo({300, 110});
    Frame();
    // 300 is half way along the travel, which is about 15. The looser bound does not depend on
    // where the handle was gripped.
    EXPECT_GT(s.value(), 14.f);
    Up({300, 110});
}

TEST_F(PointerTest, SliderValuesClampAsRead) {
    Canvas& canvas = MakeCanvas();
    Slider& s = MakeWidget<Slider>("Xp", canvas.transform(), 0, 0, 100, 10);
    s.SetValueWithoutNotify(250.f);
    // The range still ends at 1 here, so 250 reads as 1, but the slider keeps the 250 it was given
    // and shows it once the range allows.
    EXPECT_FLOAT_EQ(s.value(), 1.f);
    // The scene may set the range after the value.
    s.maxValue = 300.f;
    EXPECT_FLOAT_EQ(s.value(), 250.f);
    s.AssignValue(-4.f);
    EXPECT_FLOAT_EQ(s.value(), 0.f);
    LogCapture log;
    // NaN is refused and the value from before stays.
    EXPECT_FALSE(s.SetValue(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(s.value(), 0.f);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(PointerTest, DropdownOpensChoosesAndClosesOnAClickOutside) {
    Canvas& canvas = MakeCanvas();
    int behind = 0;
    MakeButton("Behind", canvas.transform(), 100, 200, 300, 300, behind);
    Dropdown& d = MakeWidget<Dropdown>("Quality", canvas.transform(), 100, 100, 200, 30);
    d.options = {"Low", "Medium", "High", "Ultra"};
    std::vector<int> events;
    d.onValueChanged.AddListener([&](int v) {
        events.push_back(v);
        // This runs inside the listener, so it fails if the dropdown reports its choice before
        // closing.
        EXPECT_FALSE(d.expanded()) << "listeners see the list closed";
    });

    Click({150, 110});
    ASSERT_TRUE(d.expanded());
    ASSERT_TRUE(d.ItemRect(2).has_value());
    // Items are as tall as the dropdown and start at its bottom edge: 130 + 2 * 30 = 190. The
    // centre of this one, (200, 205), also lies on the button behind.
    EXPECT_EQ(*d.ItemRect(2), (PixelRect{100, 190, 200, 30}));
    Click(d.ItemRect(2)->center());
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(d.Describe(), "choice=2 \"High\"");
    EXPECT_EQ(behind, 0) << "the list lay over the button";

    Click({150, 110});
    ASSERT_TRUE(d.expanded());
    Click({350, 450});  // on the button behind, outside the list
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(behind, 0) << "the click that closes the list goes no further";
    EXPECT_EQ(events, (std::vector<int>{2}));
}

TEST_F(PointerTest, DropdownListOpensAboveNearTheBottomAndScrollsWhenItFitsNowhere) {
    Canvas& canvas = MakeCanvas();
    Dropdown& d = MakeWidget<Dropdown>("Resolution", canvas.transform(), 0, 660, 200, 40);
    d.options = {"a", "b", "c"};
    ASSERT_TRUE(d.Open());
    // Below, the list would end at 700 + 3 * 40 = 820, past the 720-pixel screen, so it opens
    // upward from 660 - 120 = 540.
    EXPECT_EQ(d.ListRect(), (PixelRect{0, 540, 200, 120}));

    d.options.assign(40, "mode");  // 1600 pixels of items on a 720-pixel screen
    EXPECT_EQ(d.ListRect().height, 720.f);
    EXPECT_TRUE(d.ItemRect(0).has_value());
    // 720 / 40 = 18 rows fit, so items 0 to 17 are visible and 18 is the first without a rect.
    EXPECT_FALSE(d.ItemRect(18).has_value());
    // The pointer is put over the list before the wheel turns. The three steps then push item 2
    // out at the top and bring item 20 in.
    PointerTo(d.ListRect().center());
    engine.input().FeedWheel({0.f, -3.f});
    Frame();
    EXPECT_FALSE(d.ItemRect(2).has_value());
    EXPECT_TRUE(d.ItemRect(20).has_value());
    Click(d.ItemRect(20)->center());
    // The choice is the index among the options, not the row on the screen.
    EXPECT_EQ(d.value(), 20);
}

}  // namespace
}  // namespace ts::testing
