/*
 * Checks the display helpers at two levels. Letterbox, Layout and Label are called directly with
 * plain numbers, while the frame timer and the cursor run as components in a one-object scene.
 * There the scene callback hands the component out through a captured pointer, which is null until
 * Boot builds the scene.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "settings/aspect_ratio.h"
#include "settings/cursor_script.h"
#include "settings/fps_check.h"

namespace ts {
namespace {

TEST(AspectRatioTest, LetterboxesToSixteenByNine) {
    // Rectangles are fractions of the screen. At 1024x768 a 16:9 picture is 576 high, 576/768 =
    // 0.75, and the spare 0.25 is split into 0.125 above and below. At 3840x1080 it is 1920 wide,
    // so half the width with 0.25 on each side.
    struct Case {
        int w, h;
        ViewportRect expect;
    };
    for (Case c : {Case{1024, 768, {0.f, 0.125f, 1.f, 0.75f}}, Case{3840, 1080, {0.25f, 0.f, 0.5f, 1.f}},
                   Case{1920, 1080, {0.f, 0.f, 1.f, 1.f}}, Case{1280, 720, {0.f, 0.f, 1.f, 1.f}}}) {
        const ViewportRect r = AspectRatio::Letterbox(c.w, c.h);
        EXPECT_NEAR(r.x, c.expect.x, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expect.y, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.expect.width, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.expect.height, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST(FpsCheckTest, LabelSizeFollowsTheScreenHeight) {
    const FpsLabelLayout at1080 = FPSCheck::Layout(1920, 1080);
    EXPECT_EQ(at1080.fontSize, 129);
    EXPECT_EQ(at1080.rect.height, 21.f);
    EXPECT_EQ(at1080.rect.width, 1920.f);
    // 720 is two thirds of 1080, and the sizes follow: 129 becomes 86 and 21 becomes 14.
    const FpsLabelLayout at720 = FPSCheck::Layout(1280, 720);
    EXPECT_EQ(at720.fontSize, 86);
    EXPECT_EQ(at720.rect.height, 14.f);
    // 0.02 s is 20 ms, and 1 / 0.02 gives 50 fps.
    EXPECT_EQ(FPSCheck::Label(0.02f), "20.0 ms (50 fps)");
}

TEST(FpsCheckTest, SmoothsRealFrameTimeAndAsksForSixty) {
    Engine engine{EngineConfig{1}};
    FPSCheck* fps = nullptr;
    engine.scenes().Register({"T", [&](Scene& s) { fps = &s.CreateObject("Fps").AddComponent<FPSCheck>(); }});
    engine.Boot("T");
    engine.time().timeScale = 0.f;  // paused: the label still counts real time
    // 200 frames of 0.02 s make 4 s of real time, enough for the smoothed value to settle within
    // the tolerance below.
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
    EXPECT_EQ(engine.screen().targetFrameRate, 60);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
}

TEST(CursorScriptTest, InterfaceEventsSwapThePointer) {
    Engine engine{EngineConfig{1}};
    CursorScript* cursor = nullptr;
    engine.scenes().Register({"T", [&](Scene& s) {
                                  cursor = &s.CreateObject("C").AddComponent<CursorScript>();
                                  cursor->Default = "Cursor/Arrow";
                                  cursor->Over = "Cursor/Hand";
                                  cursor->OverUI = "Cursor/UiHand";
                              }});
    engine.Boot("T");
    engine.Frame(0.02f);
    EXPECT_EQ(engine.screen().cursorImage, "Cursor/Arrow");
    // The handlers are called directly, with no pointer input. Leaving the interface brings back
    // Default, not Over.
    cursor->OnUIEnter();
    EXPECT_EQ(engine.screen().cursorImage, "Cursor/UiHand");
    cursor->OnUIExit();
    EXPECT_EQ(engine.screen().cursorImage, "Cursor/Arrow");
}

}  // namespace
}  // namespace ts
