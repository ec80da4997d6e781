/*
 * Boots a camera with bloom and a GraphicsMenu, then checks what the menu keeps in the engine's
 * store and what it applies to quality, screen and bloom. Stored settings are read at start-up,
 * and Set and Next write a new value and apply it at once. The "FirstRun" entry decides whether
 * missing settings are filled with first-run values.
 */
#include "kits/graphics_menu/graphics_menu.h"

#include <gtest/gtest.h>

#include "kits/graphics_menu/graphics_menu_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace ts {
namespace {

struct Menu : ::testing::Test {
    Engine engine{EngineConfig{8}};
    GraphicsMenu* menu = nullptr;
    ts::Bloom* bloom = nullptr;

    // Boot is a separate call and not part of the fixture's set-up, so that a test can fill the
    // store before the menu starts.
    void Boot() {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& cam = s.CreateObject("Main Camera");
                                      cam.SetTag("MainCamera");
                                      cam.AddComponent<Camera>();
                                      bloom = &cam.AddComponent<ts::Bloom>();
                                      menu = &s.CreateObject("Menu").AddComponent<GraphicsMenu>();
                                  }});
        engine.Boot("Test");
        engine.Frame(0.02f);
    }
    std::string Stored(std::string_view key) { return engine.store().ReadString(key, "<none>"); }
    const QualityLevel& Level() { return engine.System<RenderSystem>().quality().current(); }
};

TEST_F(Menu, FirstRunWritesItsValuesOnce) {
    Boot();
    EXPECT_EQ(engine.store().ReadInt("FirstRun", 0), 3);
    for (const auto& row : graphics_menu::MenuKeys())
        EXPECT_EQ(Stored(row.key), row.firstRun ? std::string(*row.firstRun) : "<none>") << row.key;
    EXPECT_EQ(Stored("AO"), "Classic High");
    // Applied: TAA, medium shadows, bloom off (as the game's options read a fresh save), 60 fps,
    // vsync.
    EXPECT_EQ(Level().antiAliasing, 8);
    EXPECT_EQ(Level().shadowResolution, 1024);
    EXPECT_FALSE(bloom->enabled());
    EXPECT_EQ(engine.screen().targetFrameRate, 60);
    EXPECT_EQ(engine.screen().vSyncCount, 1);
}

TEST_F(Menu, AMarkedFirstRunKeepsWhatIsStored) {
    // The parking kit's set-up may have marked the first run already.
    engine.store().WriteInt("FirstRun", 3);
    engine.store().WriteString("FPS", "30");
    engine.store().WriteString("Bloom", "Off");
    Boot();
    // With the first run marked as done, a missing setting stays missing, while the stored 30 fps
    // is still applied.
    EXPECT_EQ(Stored("AA"), "<none>");
    EXPECT_EQ(engine.screen().targetFrameRate, 30);
    EXPECT_FALSE(bloom->enabled());
}

TEST_F(Menu, SetRefusesWhatIsNotInTheList) {
    Boot();
    EXPECT_FALSE(menu->Set("Shadows", "Ultra"));
    EXPECT_FALSE(menu->Set("Sparkles", "On"));
    // Neither an unknown value nor an unknown key may change the store, so the first-run value is
    // still there.
    EXPECT_EQ(Stored("Shadows"), "Medium");
    EXPECT_TRUE(menu->Set("Shadows", "VeryHigh"));
    EXPECT_EQ(Level().shadowResolution, 4096);
    EXPECT_TRUE(menu->Set("VSync", "Off"));
    EXPECT_EQ(engine.screen().vSyncCount, 0);
    EXPECT_TRUE(menu->Set("Grass", "High"));  // stored only
    EXPECT_EQ(Stored("Grass"), "High");
}

TEST_F(Menu, NextWrapsAndAStrayValueIsLeftAlone) {
    // Marking the first run keeps "FPS" empty, which the later steps of this test need.
    engine.store().WriteInt("FirstRun", 3);
    engine.store().WriteString("AA", "MSAA16");
    Boot();
    EXPECT_EQ(Stored("AA"), "MSAA16");
    menu->Next("AA");
    // A value outside the list has no successor, so Next starts again at the first entry.
    EXPECT_EQ(Stored("AA"), "Off");
    menu->Next("FPS");  // nothing stored: the first value
    EXPECT_EQ(Stored("FPS"), "30");
    menu->Next("FPS");
    menu->Next("FPS");
    // Two steps on from 30 come round to 30 again, so the list wraps after two values.
    EXPECT_EQ(Stored("FPS"), "30");
}

TEST_F(Menu, SharesBloomWithTheGamesIntegerSwitch) {
    // The game's options stored bloom off before the menu ever ran: the first run keeps it.
    engine.store().WriteInt("Bloom", 0);
    Boot();
    // The integer is left as it was and not rewritten as the word "Off", so the game can still
    // read its own form.
    EXPECT_EQ(engine.store().ReadInt("Bloom", -1), 0);
    EXPECT_EQ(menu->Get("Bloom"), "Off");
    EXPECT_FALSE(bloom->enabled());
    EXPECT_EQ(Stored("AA"), "TAA") << "the keys that held nothing still get their first-run values";
    menu->Next("Bloom");
    // Next stores the menu's word form under the same key, replacing the integer 0.
    EXPECT_EQ(Stored("Bloom"), "On");
    EXPECT_TRUE(bloom->enabled());
    engine.store().WriteInt("Bloom", 1);
    EXPECT_EQ(menu->Get("Bloom"), "On");
    engine.store().WriteInt("Bloom", 5);
    EXPECT_EQ(menu->Get("Bloom"), "") << "an integer that is no switch reads as nothing stored";
}

}  // namespace
}  // namespace ts
