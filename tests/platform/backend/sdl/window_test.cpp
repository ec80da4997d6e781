// A real window (SDL's offscreen driver under ctest) draws a menu-like canvas that the pixels
// read back from the framebuffer show, and saves it as a screenshot.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/backend/imgui/ui_drawer.h"
#include "platform/backend/sdl/frame_capture.h"
#include "platform/backend/sdl/sdl_platform.h"
#include "platform/engine/engine.h"
#include "platform/render/png_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace ts {
namespace {

// The window, the canvas reference size and the read-back checks share these, so rect coordinates
// can be used directly as pixel positions.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
const glm::vec4 kPanel{0.1f, 0.2f, 0.5f, 1.f};
const glm::vec4 kButton{0.9f, 0.4f, 0.1f, 1.f};

// A rect `x`, `y` pixels from the canvas's top left (the canvas is laid out 1:1 at 320 x 200).
UiRect& Place(GameObject& go, float x, float y, float w, float h) {
    // Canvas y grows upward, so a distance down from the top edge is passed negated. The button
    // placed at (100, 120) with size 120 x 50 covers x 100 to 220 and y 120 to 170, counted from
    // the top.
    UiRect& r = go.AddComponent<UiRect>();
    r.SetAnchoredRect({0.f, 1.f}, {0.f, 1.f}, {x, -y}, {w, h});
    return r;
}

// The panel is created before the title and the button, which are expected to show on top of it.
void BuildMenu(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceWidth = kWidth;
    canvas.referenceHeight = kHeight;
    GameObject& panel = scene.CreateObject("Panel", &root.transform());
    panel.AddComponent<UiRect>();
    panel.AddComponent<Image>().color = kPanel;
    GameObject& title = scene.CreateObject("Title", &root.transform());
    Place(title, 20.f, 10.f, 280.f, 60.f);
    Text& text = title.AddComponent<Text>();
    text.text = "MENU";
    text.fontSize = 40.f;
    text.color = {1.f, 1.f, 1.f, 1.f};
    text.alignment = TextAlignment::MiddleCenter;
    GameObject& button = scene.CreateObject("Play", &root.transform());
    Place(button, 100.f, 120.f, 120.f, 50.f);
    button.AddComponent<Image>().color = kButton;
    button.AddComponent<Button>();
}

class WindowTest : public ::testing::Test {
  protected:
    // The GL driver stays loaded for the whole run: Mesa's driver keeps a few allocations until
    // it is unloaded, which the leak checker would otherwise report as the game's.
    static void SetUpTestSuite() {
        // A function-local static is initialised once per process, so running the suite again does
        // not load the library again. The video subsystem has to be up before SDL can load GL,
        // which the && guarantees.
        static bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)loaded;
    }
    void SetUp() override {
        EngineConfig config;
        config.headless = false;
        engine = std::make_unique<Engine>(std::move(config));
        SdlPlatformOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.audio = false;
        std::string error;
        platform = SdlPlatform::Create(*engine, options, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `platform`
        // without checking it.
        ASSERT_TRUE(platform) << error;
        drawer = std::make_unique<UiDrawer>(*engine);
        engine->scenes().Register({"Menu", BuildMenu});
        ASSERT_TRUE(engine->Boot("Menu"));
    }
    // Releases in reverse order of creation. The engine stays alive until the fixture itself is
    // destroyed, because the drawer and the platform were both built on it.
    void TearDown() override {
        drawer.reset();
        platform.reset();
    }
    // Runs one full frame and returns its pixels. Present is called before drawing and not after,
    // so the read-back still finds the frame just drawn. The size is asked for at the end, which
    // lets the result follow a resize made during the frame.
    Texture DrawFrame() {
        platform->PumpEvents();
        platform->Present();
        platform->BeginFrame();
        engine->Frame(1.f / 60.f);
        drawer->Draw();
        platform->EndFrame();
        return ReadDrawnFrame(platform->drawableSize().x, platform->drawableSize().y);
    }
    // Compares red, green and blue in 8-bit steps and ignores alpha. The tolerance absorbs
    // rounding: 0.1 * 255 is 25.5, which may be stored as 25 or 26.
    static bool Near(Rgba8 p, glm::vec4 c, int tolerance = 3) {
        Rgba8 e = ToRgba8(c);
        return std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
               std::abs(p.b - e.b) <= tolerance;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<UiDrawer> drawer;
};

TEST_F(WindowTest, DrawsPanelLabelAndButtonWhereTheirRectsAre) {
    Texture frame = DrawFrame();
    ASSERT_EQ(frame.width(), kWidth);
    ASSERT_EQ(frame.height(), kHeight);
    EXPECT_EQ(engine->screen().width, kWidth);
    EXPECT_EQ(engine->screen().height, kHeight);

    // This point lies outside both the title, which ends at y = 70, and the button, which starts
    // at x = 100.
    EXPECT_TRUE(Near(frame.GetPixel32(10, 190), kPanel)) << "panel";
    // The samples sit 10 pixels inside the button or 5 outside it, so blending along an edge
    // cannot decide the result.
    EXPECT_TRUE(Near(frame.GetPixel32(110, 130), kButton)) << "button's top left, inside its rect";
    EXPECT_TRUE(Near(frame.GetPixel32(210, 160), kButton)) << "button's bottom right, inside its rect";
    EXPECT_TRUE(Near(frame.GetPixel32(95, 145), kPanel)) << "just left of the button";
    EXPECT_TRUE(Near(frame.GetPixel32(160, 175), kPanel)) << "just below the button";

    int white = 0, off_panel = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = 20; x < 300; ++x) {
            Rgba8 p = frame.GetPixel32(x, y);
            // A comparison adds 0 or 1, so these count pixels. The loops cover exactly the title's
            // rect, 280 x 60 = 16800 pixels, of which fewer than half may differ from the panel.
            white += p.r > 220 && p.g > 220 && p.b > 220;
            off_panel += !Near(p, kPanel);
        }
    EXPECT_GT(white, 150) << "the title's glyphs";
    EXPECT_LT(off_panel, 280 * 60 / 2) << "text, not a filled box";
}

TEST_F(WindowTest, HoveredButtonIsLighterAndPressedDarker) {
    DrawFrame();
    // The centre of the button: 100 + 120 / 2 and 120 + 50 / 2. The following DrawFrame reacts to
    // it.
    engine->input().FeedPointerPosition({160.f, 145.f});
    Rgba8 hovered = DrawFrame().GetPixel32(110, 130);
    // Lightening is measured on green, which starts near 102 and has room to rise; red starts near
    // 230 and could hit 255. Darkening below is measured on red, where there is more to lose.
    EXPECT_GT(hovered.g, ToRgba8(kButton).g + 10);
    engine->input().FeedMouseButton(0, true);
    Rgba8 pressed = DrawFrame().GetPixel32(110, 130);
    EXPECT_LT(pressed.r, ToRgba8(kButton).r - 10);
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheWindowSize) {
    DrawFrame();
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ts_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path first = NextScreenshotPath(engine->store(), dir);
    EXPECT_EQ(first.filename(), "screenshot-0.png");
    // An empty string means success; otherwise the result is the error text.
    EXPECT_EQ(SaveDrawnFrame(first, kWidth, kHeight), "");
    PngResult png = LoadPngFile(first);
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(png.texture->width(), kWidth);
    EXPECT_EQ(png.texture->height(), kHeight);
    // In an image saved upside down this position would hold row 199 - 130 = 69, which is above
    // the button, so the check would fail.
    EXPECT_TRUE(Near(png.texture->GetPixel32(110, 130), kButton)) << "rows top first";
    EXPECT_EQ(png.texture->GetPixel32(110, 130).a, 255);

    // The next number; a file left from an earlier save is never overwritten.
    std::filesystem::copy_file(first, dir / "screenshot-1.png");
    // Number 0 was handed out above and 1 is now taken by the copy, so 2 is returned and 3 is
    // stored as the next number to try.
    EXPECT_EQ(NextScreenshotPath(engine->store(), dir).filename(), "screenshot-2.png");
    EXPECT_EQ(engine->store().ReadInt("ScreenShotNumber"), 3);
    // A missing folder is not created for the caller; the save reports an error.
    EXPECT_NE(SaveDrawnFrame(dir / "no-such-folder" / "x.png", kWidth, kHeight), "");
    std::filesystem::remove_all(dir);
}

TEST_F(WindowTest, ResolutionRequestsResizeTheWindowAndTheScreen) {
    DrawFrame();
    engine->screen().SetResolution(400, 240, false);
    // The request is checked after another full frame, by which time the window's drawable and the
    // engine's screen must agree on the new size.
    DrawFrame();
    EXPECT_EQ(engine->screen().width, 400);
    EXPECT_EQ(engine->screen().height, 240);
    EXPECT_EQ(platform->drawableSize(), glm::ivec2(400, 240));
}

}  // namespace
}  // namespace ts
