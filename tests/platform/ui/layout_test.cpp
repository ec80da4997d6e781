/*
 * Checks how rectangles in reference pixels become rectangles on the screen, and in which order
 * widgets are drawn. Tests set the engine's screen size directly and read rects back without
 * running a frame, so the layout has to answer for the size of the moment. Expected rects count y
 * downward from the top of the screen, while anchors and offsets count it upward from the bottom
 * of the parent. The draw list is the exception: it is rebuilt by RefreshDrawList(), which a test
 * calls after each change and before it looks at the list.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

// The checks are non-fatal, so one call reports each side that is off. The tolerance leaves room
// for float rounding in the anchor and scale sums.
void ExpectRect(const PixelRect& actual, const PixelRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The scale is 2 to the power of a blend of log2(w / 1280) and log2(h / 720), where match 0 takes
// the width alone and match 1 the height alone. For 2560x360 the logs are 1 and -1, so an even
// match gives 2^0 = 1. The expected value for a 0x0 window is close to what a 1x1 window gives, 1
// / sqrt(1280 * 720) = 1/960.
TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        float w, h, match, expected;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1.f},
        {640, 360, 0.5f, 0.5f},
        {3840, 2160, 0.5f, 3.f},
        // Twice as wide and the same height: 2^(0.5 * 1) at an even match.
        {2560, 720, 0.5f, 1.41421356f},
        {2560, 720, 0.f, 2.f},
        {2560, 720, 1.f, 1.f},
        // Ratios that cancel out in log space, where a linear blend would give 1.25.
        {2560, 360, 0.5f, 1.f},
        // A minimised window stays finite.
        {0, 0, 0.5f, 0.0010412f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScreenScale(c.w, c.h, 1280, 720, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScaleFollowsTheScreenAndTheInterfaceFactor) {
    Canvas& canvas = MakeCanvas();
    engine.screen().width = 3840;
    engine.screen().height = 2160;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3.f);
    // The factor multiplies the screen's own scale: 3 * 0.75 = 2.25.
    canvas.scaleMultiplier = 0.75f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.25f);
    // The reference screen always fits: a factor above 1 would push the layout's corners together.
    canvas.scaleMultiplier = 1.5f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3.f);
    // A corrupt factor from the settings falls back to 1 with a log line, never a broken layout.
    LogCapture log;
    // The log capture is already open here, so the complaint about the bad factor is caught.
    canvas.scaleMultiplier = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 3.f);
    EXPECT_TRUE(log.Contains("not a positive number"));
}

TEST_F(LayoutTest, AnchorsOffsetsAndPivotAtTwoScreenSizes) {
    Canvas& canvas = MakeCanvas();
    struct Case {
        const char* name;
        void (*setup)(UiRect&);
        PixelRect at720;  // 1280x720, scale 1
        PixelRect at360;  // 640x360, scale 0.5
    };
    const Case cases[] = {
        {"full stretch", [](UiRect& r) { r.Stretch(); }, {0, 0, 1280, 720}, {0, 0, 640, 360}},
        {"stretch with insets",
         [](UiRect& r) {
             // The first pair insets left and bottom, the second right and top: x = 10, y = 40,
             // width 1280 - 10 - 30 = 1240, height 720 - 20 - 40 = 660.
             r.Stretch({10, 20}, {30, 40});
         },
         {10, 40, 1240, 660},
         {5, 20, 620, 330}},
        {"centred",
         [](UiRect& r) {
             r.SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
         },
         {590, 340, 100, 40},
         {295, 170, 50, 20}},
        // Anchor y = 0 is the bottom of the parent; positive offsets go up.
        {"bottom right",
         [](UiRect& r) {
             // The pivot is the rect's own bottom right corner, moved 10 left and 10 up from the
             // parent's: the right edge is at 1270 and the bottom at 710, so x = 1070 and y = 660.
             r.SetAnchoredRect({1, 0}, {1, 0}, {-10, 10}, {200, 50});
         },
         {1070, 660, 200, 50},
         {535, 330, 100, 25}},
        {"pivot at the top left of the rect",
         [](UiRect& r) {
             r.SetAnchoredRect({0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 40});
         },
         {640, 360, 100, 40},
         {320, 180, 50, 20}},
        {"top bar stretched across",
         [](UiRect& r) {
             r.anchorMin = {0, 1};
             r.anchorMax = {1, 1};
             // With both anchors on the parent's top edge, the y offsets are measured down from
             // it: the bar runs from 10 to 60 pixels below the top.
             r.offsetMin = {20, -60};
             r.offsetMax = {-20, -10};
         },
         {20, 10, 1240, 50},
         {10, 5, 620, 25}},
    };
    for (const Case& c : cases) {
        UiRect& r = scene().CreateObject(c.name, &canvas.transform()).AddComponent<UiRect>();
        c.setup(r);
        // Set again on each turn, because the turn before left the screen at 640x360.
        engine.screen().width = 1280;
        engine.screen().height = 720;
        SCOPED_TRACE(c.name);
        ExpectRect(r.ScreenRect(), c.at720);
        engine.screen().width = 640;
        engine.screen().height = 360;
        ExpectRect(r.ScreenRect(), c.at360);
    }
}

TEST_F(LayoutTest, NestedRectsPlaceInTheirParentAndTheDrawListAgrees) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeBox("Panel", canvas.transform(), 100, 50, 400, 300);
    panel.AddComponent<Image>();
    // An object without a UiRect passes its parent's rect through.
    GameObject& group = scene().CreateObject("Group", &panel.transform());
    GameObject& inner = scene().CreateObject("Inner", &group.transform());
    inner.AddComponent<UiRect>().Stretch({10, 10}, {10, 10});
    inner.AddComponent<Image>();
    GameObject& corner = scene().CreateObject("Corner", &inner.transform());
    // Inner covers (110, 60, 380, 280) at scale 1, so its bottom right corner is (490, 340) and
    // this 50x20 rect starts at (440, 320).
    corner.AddComponent<UiRect>().SetAnchoredRect({1, 0}, {1, 0}, {0, 0}, {50, 20});
    Text& label = corner.AddComponent<Text>();

    for (int height : {720, 360}) {
        // Exact in integers: 720 gives 1280 and 360 gives 640.
        engine.screen().width = height * 16 / 9;
        engine.screen().height = height;
        float s = height / 720.f;
        SCOPED_TRACE(height);
        ExpectRect(UiRect::ScreenRectOf(group), {100 * s, 50 * s, 400 * s, 300 * s});
        ExpectRect(label.ScreenRect(), {440 * s, 320 * s, 50 * s, 20 * s});
        ui().RefreshDrawList();
        // Two images and the label. Group has no widget and adds nothing.
        ASSERT_EQ(ui().drawList().size(), 3u);
        for (const UiDrawItem& item : ui().drawList()) ExpectRect(item.rect, item.widget->ScreenRect());
    }
}

TEST_F(LayoutTest, DrawListIsSortedByCanvasThenHierarchyAndSkipsHiddenWidgets) {
    // The higher canvas is created first, so creation order alone could not produce the expected
    // list.
    Canvas& top = MakeCanvas("Top", 5);
    Canvas& bottom = MakeCanvas("Bottom", 0);
    Image& over = MakeWidget<Image>("Over", top.transform(), 0, 0, 10, 10);
    Image& first = MakeWidget<Image>("First", bottom.transform(), 0, 0, 10, 10);
    GameObject& panel = MakeBox("Panel", bottom.transform(), 0, 0, 10, 10);
    Image& inPanel = panel.AddComponent<Image>();
    Image& child = MakeWidget<Image>("Child", panel.transform(), 0, 0, 10, 10);
    Image& last = MakeWidget<Image>("Last", bottom.transform(), 0, 0, 10, 10);
    Image& disabled = MakeWidget<Image>("Disabled", bottom.transform(), 0, 0, 10, 10);
    disabled.SetEnabled(false);
    // A canvas nested in another sorts on its own.
    Canvas& nested = scene().CreateObject("Nested", &bottom.transform()).AddComponent<Canvas>();
    nested.sortingOrder = 10;
    Image& onNested = MakeWidget<Image>("OnNested", nested.transform(), 0, 0, 10, 10);

    auto order = [&] {
        ui().RefreshDrawList();
        std::vector<Widget*> out;
        for (const UiDrawItem& item : ui().drawList()) out.push_back(item.widget);
        return out;
    };
    // Within a canvas the walk is depth first: a panel's own widget, then its children, then the
    // next sibling.
    EXPECT_EQ(order(), (std::vector<Widget*>{&first, &inPanel, &child, &last, &over, &onNested}));
    // Hiding the panel drops its own image and the child below it.
    panel.SetActive(false);
    EXPECT_EQ(order(), (std::vector<Widget*>{&first, &last, &over, &onNested}));
}

}  // namespace
}  // namespace ts::testing
