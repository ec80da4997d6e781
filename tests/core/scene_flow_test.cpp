/*
 * Drives scene changes through a real engine, frame by frame, and checks which scene is active
 * afterwards. The fixture registers three scenes, and a test fills "Menu" by assigning a builder
 * before it boots. Components then request a load from a call or a key press, and the change shows
 * only after further frames have run. Pointers that a builder hands out belong to the menu scene,
 * so they are used only while that scene is active.
 */
#include <gtest/gtest.h>

#include "core/button_setup.h"
#include "core/canvas_activator.h"
#include "core/level_loader.h"
#include "core/loading_screen.h"
#include "core/loding.h"
#include "core/main_menu.h"
#include "core/quit.h"
#include "core/restart_scene.h"
#include "core/change_scene_with_return.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// Three scenes; "Menu" holds whatever a test puts there. "Track" takes four frames to prepare.
struct SceneFlow : ::testing::Test {
    Engine engine{EngineConfig{3}};
    // Called when "Menu" is built, not when it is registered, so a test has to assign it before
    // Boot().
    std::function<void(Scene&)> menu = [](Scene&) {};
    void SetUp() override {
        engine.scenes().Register({"Menu", [this](Scene& s) { menu(s); }});
        engine.scenes().Register({"Garage", [](Scene& s) { s.CreateObject("GarageThing"); }});
        // The four empty steps do no work; they only stretch the load over several frames so that
        // progress can be observed.
        engine.scenes().Register({"Track", [](Scene&) {}, {[] {}, [] {}, [] {}, [] {}}});
    }
    void Boot() { ASSERT_TRUE(engine.Boot("Menu")); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    std::string Active() { return engine.scenes().activeSceneName(); }
    // The key is down for exactly one frame. The release is fed after that frame, so it is first
    // seen by the next one.
    void Press(KeyCode key) {
        engine.input().FeedKey(key, true);
        Frames(1);
        engine.input().FeedKey(key, false);
    }
};

TEST_F(SceneFlow, MainMenuShowsTheOverlayThenLoadsTheNamedScene) {
    MainMenu* m = nullptr;
    GameObject* overlay = nullptr;
    menu = [&](Scene& s) {
        m = &s.CreateObject("Menu").AddComponent<MainMenu>();
        overlay = &s.CreateObject("Loading");
        // Starts hidden, so that the later check proves LoadLevel switched it on.
        overlay->SetActive(false);
        m->Loading = overlay;
    };
    Boot();
    Frames(1);
    m->LoadLevel("Garage");
    // Checked before another frame runs: the overlay has to be up already while the old scene is
    // still active.
    EXPECT_TRUE(overlay->activeSelf());
    Frames(1);
    EXPECT_EQ(Active(), "Garage");
}

TEST_F(SceneFlow, MainMenuExitAndQuitKey) {
    Quit* quit = nullptr;
    menu = [&](Scene& s) { quit = &s.CreateObject("q").AddComponent<Quit>(); };
    Boot();
    // Both keys are tried while Quit still has its default key, which must match neither of them.
    Press(KeyCode::Escape);
    Press(KeyCode::Q);
    EXPECT_FALSE(engine.quitRequested()) << "without a key set up it never quits";
    quit->esc = KeyCode::Escape;
    Press(KeyCode::Escape);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SceneFlow, LoadingScreenFillsTheBarEveryFrameAndNeverHidesTheScreen) {
    LoadingScreen* screen = nullptr;
    Image* bar = nullptr;
    GameObject* ui = nullptr;
    menu = [&](Scene& s) {
        screen = &s.CreateObject("Loader").AddComponent<LoadingScreen>();
        ui = &s.CreateObject("LoadingScreenUI");
        bar = &s.CreateObject("Bar", &ui->transform()).AddComponent<Image>();
        ui->SetActive(false);
        screen->LoadingBar = bar;
        screen->LoadingScreenUI = ui;
    };
    Boot();
    Frames(1);
    // A value other than zero, so that the 0 expected below can only come from the sequence
    // resetting the bar.
    bar->SetFillAmount(0.5f);
    screen->StartSequence(screen->LoadScene("Track"));
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f) << "checked once in the frame the load started";
    std::vector<float> fills;
    // The limit of ten readings ends the loop if the load never finishes; the size check below
    // then fails instead of the test hanging.
    while (Active() == "Menu" && fills.size() < 10) {
        Frames(1);
        // Asked again after the frame, because that frame may have switched scenes and the bar and
        // the screen go away with "Menu".
        if (Active() == "Menu") {
            fills.push_back(bar->fillAmount());
            EXPECT_TRUE(ui->activeSelf());
        }
    }
    EXPECT_EQ(Active(), "Track");
    ASSERT_EQ(fills.size(), 3u);
    // The readings rise by 0.225 for each of the four steps: 0.9 * 1/4 = 0.225 and 0.9 * 3/4 =
    // 0.675. The fourth frame already switches to "Track", so there is no fourth reading.
    EXPECT_FLOAT_EQ(fills[0], 0.225f);
    EXPECT_FLOAT_EQ(fills[2], 0.675f);
}

TEST_F(SceneFlow, LodingRunsTheSameSequenceAndAnUnknownSceneLeavesTheScreenAlone) {
    Loding* loding = nullptr;
    GameObject* ui = nullptr;
    menu = [&](Scene& s) {
        loding = &s.CreateObject("Loder").AddComponent<Loding>();
        ui = &s.CreateObject("UI");
        ui->SetActive(false);
        loding->LoadingScreenUI = ui;
    };
    Boot();
    loding->StartSequence(loding->LoadScene("NoSuchScene"));
    EXPECT_FALSE(ui->activeSelf()) << "no overlay the player could never leave";
    Frames(2);
    EXPECT_EQ(Active(), "Menu");
    // The same component is used again, which shows that the failed request did not block later
    // loads.
    loding->StartSequence(loding->LoadScene("Garage"));
    Frames(3);
    EXPECT_EQ(Active(), "Garage");
}

TEST_F(SceneFlow, ExitButtonLoadsTheFirstSceneAndKeysChangeScenes) {
    Boot();
    engine.scenes().LoadScene("Garage");
    Frames(1);
    // Created in the scene that is active now. Each scene change below discards such objects, so
    // every step makes its own component in the new scene.
    auto& buttons = engine.activeScene().CreateObject("b").AddComponent<ButtonSetup>();
    buttons.ExitButton();
    Frames(1);
    // "Menu" was registered first, which makes it the scene the exit button goes to.
    EXPECT_EQ(Active(), "Menu");

    auto& restart = engine.activeScene().CreateObject("r").AddComponent<RestartScene>();
    restart.Scene = "Garage";
    // A key that is not the restart key comes first, so the change after R cannot be the effect of
    // just any key.
    Press(KeyCode::T);
    EXPECT_EQ(Active(), "Menu");
    Press(KeyCode::R);
    EXPECT_EQ(Active(), "Garage") << "R is the default restart key";

    auto& change = engine.activeScene().CreateObject("c").AddComponent<ChangeSceneWithReturn>();
    change.scene = "Menu";
    Press(KeyCode::Return);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFlow, CanvasActivatorSwapsTheDrivingControlsForTheCharacter) {
    Boot();
    Scene& s = engine.activeScene();
    auto& activator = s.CreateObject("a").AddComponent<CanvasActivator>();
    GameObject& drive = s.CreateObject("DriveCanvas");
    GameObject& walk = s.CreateObject("CharacterCanvas");
    // The two canvases start in opposite states, so both checks below need an actual change.
    walk.SetActive(false);
    activator.DrivingCanvas = &drive;
    activator.Charecter = &walk;
    activator.CanvasActivatory();
    EXPECT_FALSE(drive.activeSelf());
    EXPECT_TRUE(walk.activeSelf());
}

TEST_F(SceneFlow, LevelLoaderShowsTheStoredLevelClampedToTheList) {
    struct Case {
        std::optional<int> stored;
        int shown;
    };
    for (Case c : {Case{std::nullopt, 0}, Case{1, 1}, Case{2, 2}, Case{9, 2}, Case{-3, 0}}) {
        // A new engine for each case gives it an empty store, so no level number carries over from
        // the case before.
        Engine e{EngineConfig{1}};
        // With no value the key stays unwritten, which is a different case from a stored 0.
        if (c.stored) e.store().WriteInt("LevelID", *c.stored);
        std::vector<GameObject*> levels;
        e.scenes().Register({"Parking", [&](Scene& s) {
                                 auto& loader = s.CreateObject("Loader").AddComponent<LevelLoader>();
                                 for (int i = 0; i < 3; ++i) {
                                     levels.push_back(&s.CreateObject("Level" + std::to_string(i)));
                                     loader.Levels.push_back(levels.back());
                                 }
                             }});
        e.Boot("Parking");
        e.Frame(1.f / 60);
        // Exactly one of the three levels may be active. A stored 9 is clamped to the last index,
        // 2, and -3 to 0. The -99 only labels the never-stored case in a failure message.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(levels[i]->activeSelf(), i == c.shown) << "stored " << c.stored.value_or(-99) << " level " << i;
    }
    // An empty list has no last index to clamp to, so the result is 0.
    EXPECT_EQ(LevelLoader::LevelToShow(5, 0), 0);
}

}  // namespace
}  // namespace ts
