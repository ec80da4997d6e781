#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/stored_controls.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/show_for_touch.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_scenes.h"
#include "settings/controls_page.h"

namespace ts {
namespace {

struct Game {
    Engine engine{EngineConfig{21}};
    explicit Game(const std::string& scene) {
        RegisterGameScenes(engine);
        EXPECT_TRUE(engine.Boot(scene));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    GameObject* Find(const std::string& name) { return engine.activeScene().FindIncludingInactive(name); }
    void Press(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_TRUE(o && o->GetComponent<Button>()) << name;
        EXPECT_TRUE(o->GetComponent<Button>()->Press()) << name;
        Frames(1);
    }
    void Tap(KeyCode key) {
        engine.input().FeedKey(key, true);
        Frames(1);
        engine.input().FeedKey(key, false);
        Frames(1);
    }
    std::string Label(const std::string& button) {
        GameObject* o = Find(button);
        return o && o->GetComponent<Button>()->label() ? o->GetComponent<Button>()->label()->text : "?";
    }
    bool Active(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
};

// The gamepad half of a rebind: B binds although the interface uses its press to close panels, a
// stick binds by its direction, and neither Esc nor B closes the page while it waits.
TEST(ControlsPage, GamepadInputsBindAndTheWaitingPageKeepsEscAndB) {
    Game g("Menu");
    g.Press("OptionsButton");
    g.Press("ControlsButton");
    ASSERT_TRUE(g.Active("ControlsPanel"));

    g.Press("ControlsCameraPadButton");
    g.Tap(KeyCode::JoystickB);
    EXPECT_TRUE(g.Active("ControlsPanel"));
    EXPECT_EQ(g.engine.store().ReadString("ControlsCameraPad"), "JoystickB");
    EXPECT_EQ(g.Label("ControlsCameraPadButton"), "B");
    // B is the horn's too: both rows say so.
    EXPECT_TRUE(g.Active("ControlsCameraConflict"));
    EXPECT_TRUE(g.Active("ControlsHornConflict"));

    g.Press("ControlsGearUpPadButton");
    g.engine.input().FeedPadAxis(PadAxis::RightStickUp, 0.9f);
    g.Frames(1);
    g.engine.input().FeedPadAxis(PadAxis::RightStickUp, 0.f);
    g.Frames(1);
    EXPECT_EQ(g.engine.store().ReadString("ControlsGearUpPad"), "RightStickUp");
    EXPECT_EQ(g.engine.input().binding(Action::GearUp).pad.axis, PadAxis::RightStickUp);

    // Esc while waiting cancels the rebind only; the next Esc closes the page.
    g.Press("ControlsPauseKeyButton");
    g.Tap(KeyCode::Escape);
    EXPECT_TRUE(g.Active("ControlsPanel"));
    EXPECT_EQ(g.Label("ControlsPauseKeyButton"), "Esc");
    EXPECT_FALSE(g.engine.store().Peek("ControlsPauseKey"));
    g.Tap(KeyCode::Escape);
    EXPECT_FALSE(g.Active("ControlsPanel"));
    EXPECT_TRUE(g.Active("OptionsPanel"));
}

TEST(ControlsPage, TheTouchSwitchStepsBothWaysAndOffHidesTheControlsEvenForTouch) {
    Game menu("Menu");
    menu.Press("OptionsButton");
    menu.Press("ControlsButton");
    const char* shown[] = {"On", "Off", "Auto"};
    for (int i = 0; i < 3; ++i) {
        menu.Press("ControlsTouchNext");
        EXPECT_EQ(menu.Find("ControlsTouchValue")->GetComponent<Text>()->text, shown[i]);
        EXPECT_EQ(menu.engine.store().ReadInt("TouchControls"), (i + 1) % 3);
    }
    menu.Press("ControlsTouchPrevious");
    EXPECT_EQ(menu.engine.store().ReadInt("TouchControls"), 2);

    for (int mode : {0, 1, 2}) {
        Game g("Track1");
        g.engine.store().WriteInt("TouchControls", mode);
        // A finger on the road, away from every button.
        g.engine.input().FeedTouch(1, TouchPhase::Began, {640.f, 420.f});
        g.Frames(2);
        g.engine.input().FeedTouch(1, TouchPhase::Ended, {640.f, 420.f});
        g.Frames(2);
        const ShowForTouch* touch = g.Find("DriveControls")->GetComponent<ShowForTouch>();
        EXPECT_EQ(touch->shown(), mode != 2) << mode;
    }
}

// The city's engine and camera buttons and its pause answer their bound keys, and never through the
// pause menu.
TEST(ControlsPage, TheCityButtonsAnswerTheirBoundKeysOnlyWhileNoPanelIsOpen) {
    Game g("City");
    StoreBinding(g.engine.store(), g.engine.input(), Action::Engine, {KeyCode::K, {}});
    g.Press("PauseButton");
    ASSERT_TRUE(g.engine.System<UiSystem>().ModalOpen());
    g.Tap(KeyCode::K);
    EXPECT_TRUE(g.Active("EngineStartButton")) << "the pause menu owns the keys";
    g.Tap(KeyCode::Escape);
    ASSERT_FALSE(g.engine.System<UiSystem>().ModalOpen());

    g.Tap(KeyCode::K);
    EXPECT_TRUE(g.Active("EngineStopButton"));
    EXPECT_FALSE(g.Active("EngineStartButton")) << "one press starts the engine and no more";
    g.Tap(KeyCode::I);
    EXPECT_TRUE(g.Active("EngineStopButton")) << "the old key does nothing";
    g.Tap(KeyCode::K);
    EXPECT_TRUE(g.Active("EngineStartButton"));

    g.Tap(KeyCode::C);
    EXPECT_TRUE(g.Active("OverheadRig"));
    g.Tap(KeyCode::C);
    EXPECT_FALSE(g.Active("OverheadRig"));

    // A pause key changed while driving (the pause menu's Controls page) pauses from then on.
    StoreBinding(g.engine.store(), g.engine.input(), Action::Pause, {KeyCode::P, {}});
    g.Tap(KeyCode::Escape);
    EXPECT_FALSE(g.Active("PauseMenu"));
    g.Tap(KeyCode::P);
    EXPECT_TRUE(g.Active("PauseMenu"));
}

// Wherever the pointer lands while a panel is open, only that panel's widgets can act.
void ExpectClicksStayIn(Game& g, const std::string& panel) {
    UiSystem& ui = g.engine.System<UiSystem>();
    const ModalPanel* top = ui.TopModal();
    ASSERT_TRUE(top && top->gameObject().name() == panel) << panel << " is not on top";
    const Transform& inside = top->gameObject().transform();
    const glm::vec2 screen(g.engine.screen().width, g.engine.screen().height);
    int handled = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const glm::vec2 at = (glm::vec2(x, y) + 0.5f) / glm::vec2(32.f, 24.f) * screen;
            const UiSystem::Hit hit = ui.HitTest(at);
            ASSERT_NE(hit.target, nullptr) << panel << " lets the pointer through at " << at.x << "," << at.y;
            if (!hit.handler) continue;
            ++handled;
            bool under = false;
            for (const Transform* t = &hit.handler->transform(); t && !under; t = t->parent()) under = t == &inside;
            EXPECT_TRUE(under) << hit.handler->gameObject().name() << " behind " << panel << " answers at " << at.x
                               << "," << at.y;
        }
    EXPECT_GT(handled, 0) << panel << "'s own buttons";
}

// Every driving scene's pause menu has the same entries, its settings and their Controls page open
// over the scene's HUD and hold every click, and Escape steps back out one panel at a time.
TEST(PauseMenu, EveryDrivingSceneOpensSettingsAndControlsOverItsHud) {
    for (const char* scene : {"Track1", "City", "DrivingSchool", "Parking"}) {
        SCOPED_TRACE(scene);
        Game g(scene);
        g.Press("PauseButton");
        ASSERT_TRUE(g.Active("PauseMenu"));
        for (const char* entry : {"ResumeButton", "PauseRestartButton", "PauseGarageButton", "PauseSettingsButton"}) {
            const Transform* button = g.Find("PauseMenu")->transform().Find(std::string("PauseBox/") + entry);
            EXPECT_TRUE(button && button->gameObject().activeInHierarchy()) << entry;
        }
        ExpectClicksStayIn(g, "PauseMenu");
        g.Press("PauseSettingsButton");
        ExpectClicksStayIn(g, "SettingsPanel");
        g.Press("SettingsControlsButton");
        ExpectClicksStayIn(g, "ControlsPanel");
        g.Tap(KeyCode::Escape);
        EXPECT_FALSE(g.Active("ControlsPanel"));
        ExpectClicksStayIn(g, "SettingsPanel");
        g.Tap(KeyCode::Escape);
        EXPECT_FALSE(g.Active("SettingsPanel"));
        EXPECT_TRUE(g.Active("PauseMenu"));
    }
}

// Each driving scene's tips name the keys as bound, and a rebinding shows in the tip at once.
TEST(ControlTips, EveryDrivingSceneTipNamesTheKeysAsBound) {
    for (const auto& [scene, notice] : {std::pair{"City", "DrivingTips"}, std::pair{"Track1", "DrivingTips"},
                                        std::pair{"DrivingSchool", "Instructions"}}) {
        SCOPED_TRACE(scene);
        Game g(scene);
        ASSERT_TRUE(g.Active(std::string(notice) + "Panel")) << "the tips show at the start";
        const Text& tip = *g.Find(std::string(notice) + "Text")->GetComponent<Text>();
        EXPECT_NE(tip.text.find("W S / arrows: gas, brake"), std::string::npos) << tip.text;
        EXPECT_NE(tip.text.find("Space: handbrake"), std::string::npos) << tip.text;
        StoreBinding(g.engine.store(), g.engine.input(), Action::Handbrake, {KeyCode::LeftShift, {}});
        StoreBinding(g.engine.store(), g.engine.input(), Action::Horn, {KeyCode::UpArrow, {}});
        g.Frames(1);
        EXPECT_NE(tip.text.find("Left shift: handbrake"), std::string::npos) << tip.text;
        EXPECT_EQ(tip.text.find("Space"), std::string::npos) << tip.text;
        EXPECT_NE(tip.text.find("W S: gas, brake"), std::string::npos) << "the up arrow is the horn's now";
    }
}

}  // namespace
}  // namespace ts
