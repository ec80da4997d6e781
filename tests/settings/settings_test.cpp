/*
 * Checks that stored integers switch a camera's sun shafts and bloom and an ambient sound, and
 * that toggles write those integers back. The scene is built inside a callback registered with the
 * engine, so the fixture's raw pointers stay null until Boot() has run. Requests made through the
 * panel show up in the store and on the components only after another frame. In the first three
 * tests 3 means on; the last test covers a component that reads its own key on every frame and
 * accepts 0, 1, "On" and "Off".
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/sun_shafts.h"
#include "platform/ui/toggle.h"
#include "settings/camera_load_options.h"
#include "settings/settings_loader.h"

namespace ts {
namespace {

// A driving scene's camera with both effects, an ambient sound and a settings panel.
struct SettingsScene : ::testing::Test {
    Engine engine{EngineConfig{5}};
    Settings* settings = nullptr;
    SettingsLoader* loader = nullptr;
    AudioSource* ambient = nullptr;
    SunShafts* shafts = nullptr;
    ts::Bloom* bloom = nullptr;
    Toggle *ambientToggle = nullptr, *shaftToggle = nullptr, *bloomToggle = nullptr;

    // Called by the tests themselves instead of from SetUp, which lets OnlyThreeCountsAsOn leave
    // this engine unbooted and fill the store of its own engine first.
    void Boot() {
        engine.scenes().Register(
            {"Test", [this](Scene& s) {
                 GameObject& cam = s.CreateObject("Main Camera");
                 cam.SetTag("MainCamera");
                 cam.AddComponent<Camera>();
                 shafts = &cam.AddComponent<SunShafts>();
                 bloom = &cam.AddComponent<ts::Bloom>();
                 ambient = &s.CreateObject("Ambient").AddComponent<AudioSource>();
                 // With playOnAwake off, any sound a test detects was started by the settings code
                 // and not by the source itself.
                 ambient->playOnAwake = false;
                 ambient->loop = true;
                 ambient->clip = AudioClip::CreateSilent("hum", 8000, 1, 8000);
                 loader = &s.CreateObject("Loader").AddComponent<SettingsLoader>();
                 loader->AmbiantSound = ambient;
                 settings = &s.CreateObject("Settings").AddComponent<Settings>();
                 // The chained assignment gives the panel and the fixture the same toggle, so a
                 // test can flip it and the panel sees the change.
                 settings->AmbientSound = ambientToggle = &s.CreateObject("A").AddComponent<Toggle>();
                 settings->Shaft = shaftToggle = &s.CreateObject("S").AddComponent<Toggle>();
                 // The toggle named amplifyColor is the one paired with bloom in the tests below.
                 settings->amplifyColor = bloomToggle = &s.CreateObject("C").AddComponent<Toggle>();
             }});
        engine.Boot("Test");
        engine.Frame(0.02f);
    }
};

// No key has been written here, so absent values have to come out as off for the effects, the
// sound and the toggles alike.
TEST_F(SettingsScene, FreshStoreHasEverythingOff) {
    Boot();
    EXPECT_FALSE(ambient->isPlaying());
    EXPECT_FALSE(shafts->enabled());
    EXPECT_FALSE(bloom->enabled());
    EXPECT_FALSE(ambientToggle->isOn() || shaftToggle->isOn() || bloomToggle->isOn());
}

TEST_F(SettingsScene, OnlyThreeCountsAsOn) {
    // 1 would be on for a plain flag. Here it must leave everything off, so the expected state,
    // stored == 3, is false in the first pass and true in the second.
    for (int stored : {1, 3}) {
        // A new engine in each pass keeps the previous pass's objects and stored values out of
        // this one. The keys are written before Boot so that they are present when the scene
        // starts.
        Engine fresh{EngineConfig{2}};
        for (auto key : {keys::kAmbientSound, keys::kShaft, keys::kAmplifyColor})
            fresh.store().WriteInt(key, stored);
        SunShafts* s = nullptr;
        ts::Bloom* b = nullptr;
        Toggle* t = nullptr;
        fresh.scenes().Register({"T", [&](Scene& scene) {
                                     GameObject& cam = scene.CreateObject("Cam");
                                     cam.SetTag("MainCamera");
                                     cam.AddComponent<Camera>();
                                     s = &cam.AddComponent<SunShafts>();
                                     b = &cam.AddComponent<ts::Bloom>();
                                     // This loader gets no ambient source and the panel below gets
                                     // only one toggle, so the pass also runs both components with
                                     // references left unset.
                                     scene.CreateObject("L").AddComponent<SettingsLoader>();
                                     Settings& panel = scene.CreateObject("P").AddComponent<Settings>();
                                     panel.Shaft = t = &scene.CreateObject("S").AddComponent<Toggle>();
                                 }});
        fresh.Boot("T");
        fresh.Frame(0.02f);
        EXPECT_EQ(s->enabled(), stored == 3) << stored;
        EXPECT_EQ(b->enabled(), stored == 3) << stored;
        EXPECT_EQ(t->isOn(), stored == 3) << stored;
    }
}

TEST_F(SettingsScene, TogglesStoreThreeAndApplyAfterTheFrame) {
    Boot();
    shaftToggle->SetIsOn(true);
    bloomToggle->SetIsOn(true);
    ambientToggle->SetIsOn(true);
    // The Set_ methods take no argument; the choice is carried by the toggles, which therefore
    // have to be flipped first.
    settings->Set_Shaft();
    settings->Set_AmplifyColor();
    settings->Set_AmbientSound();
    EXPECT_EQ(engine.store().ReadInt(keys::kShaft, -1), -1);  // not before the end of the frame
    engine.Frame(0.02f);
    EXPECT_EQ(engine.store().ReadInt(keys::kShaft, -1), 3);
    EXPECT_EQ(engine.store().ReadInt(keys::kAmplifyColor, -1), 3);
    EXPECT_EQ(engine.store().ReadInt(keys::kAmbientSound, -1), 3);
    EXPECT_TRUE(shafts->enabled());
    EXPECT_TRUE(bloom->enabled());
    EXPECT_TRUE(ambient->isPlaying());

    // Bloom is not touched in this second round, so it must still be on afterwards: each setting
    // is stored and applied separately.
    shaftToggle->SetIsOn(false);
    settings->Set_Shaft();
    ambientToggle->SetIsOn(false);
    settings->Set_AmbientSound();
    engine.Frame(0.02f);
    // Off is stored as 0 and not by removing the key; a removed key would give the default of -1.
    EXPECT_EQ(engine.store().ReadInt(keys::kShaft, -1), 0);
    EXPECT_FALSE(shafts->enabled());
    EXPECT_TRUE(bloom->enabled());
    EXPECT_FALSE(ambient->isPlaying());
}

TEST(CameraLoadOptionsTest, FollowsTheFlagEveryFrame) {
    Engine engine{EngineConfig{4}};
    ts::Bloom* bloom = nullptr;
    engine.scenes().Register({"T", [&](Scene& s) {
                                  GameObject& cam = s.CreateObject("Cam");
                                  bloom = &cam.AddComponent<ts::Bloom>();
                                  cam.AddComponent<CameraLoadOptions>().Bloom = bloom;
                              }});
    engine.Boot("T");
    engine.Frame(0.02f);
    EXPECT_FALSE(bloom->enabled());  // absent reads 0
    // The store is written directly and nobody tells the component, so only its own read in the
    // next frame can pick up the change.
    engine.store().WriteInt(keys::kBloom, 1);
    engine.Frame(0.02f);
    EXPECT_TRUE(bloom->enabled());
    engine.store().WriteInt(keys::kBloom, 7);
    engine.Frame(0.02f);
    EXPECT_TRUE(bloom->enabled());  // neither 0 nor 1: unchanged
    engine.store().WriteInt(keys::kBloom, 0);
    engine.Frame(0.02f);
    EXPECT_FALSE(bloom->enabled());
    // The graphics menu writes the same key as text.
    engine.store().WriteString(keys::kBloom, "On");
    engine.Frame(0.02f);
    EXPECT_TRUE(bloom->enabled());
    // Written while bloom is on, so the check would fail if unknown text were treated as off.
    engine.store().WriteString(keys::kBloom, "Sparkly");
    engine.Frame(0.02f);
    EXPECT_TRUE(bloom->enabled()) << "other text changes nothing";
    engine.store().WriteString(keys::kBloom, "Off");
    engine.Frame(0.02f);
    EXPECT_FALSE(bloom->enabled());
}

}  // namespace
}  // namespace ts
