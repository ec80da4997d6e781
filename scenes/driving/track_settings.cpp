#include "scenes/driving/track_settings.h"

#include "core/store_keys.h"
#include "platform/core/setup_check.h"
#include "platform/render/render_system.h"

#include <memory>

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/sun_shafts.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"
#include "platform/ui/modal_panel.h"
#include "scenes/common/controls_panel.h"
#include "scenes/common/ui_builder.h"
#include "settings/aspect_ratio.h"
#include "settings/camera_load_options.h"
#include "settings/fps_check.h"
#include "settings/settings.h"
#include "settings/settings_loader.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr float kTouch = 64.f;

Dropdown& MakeDropdown(Scene& scene, GameObject& parent, const char* name, std::vector<std::string> items,
                       glm::vec2 position) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    Place(object, {1.f, 1.f}, {1.f, 1.f}, position, {280.f, kTouch});
    Dropdown& drop = object.AddComponent<Dropdown>();
    drop.options = std::move(items);
    return drop;
}

void AddSettingsPanel(Scene& scene, GameObject& canvas, GameObject& pause_box) {
    GameObject& host = scene.CreateObject("Settings", &canvas.transform());
    Settings& settings = host.AddComponent<Settings>();
    Ref<Settings> ref = &settings;

    GameObject& panel = MakePanel(scene, canvas, "SettingsPanel", {0.f, 0.f, 0.f, 0.6f});
    panel.AddComponent<ModalPanel>();
    GameObject& box = scene.CreateObject("SettingsBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 700.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "SettingsTitle", "SETTINGS", 36.f, {0.5f, 1.f}, {0.f, -44.f}, {540.f, 54.f}).bold =
        true;

    // One row each, 72 reference pixels apart, under the title.
    auto row = [](int i) { return -100.f - 72.f * static_cast<float>(i); };
    settings.AmbientSound = &MakeToggle(scene, box, "AmbientSoundToggle", "Ambient sound", {0.f, 1.f},
                                        {40.f, row(0)}, {520.f, kTouch}, [ref](bool) {
                                            if (ref) ref->Set_AmbientSound();
                                        });
    settings.Shaft = &MakeToggle(scene, box, "ShaftToggle", "Sun shafts", {0.f, 1.f}, {40.f, row(1)},
                                 {520.f, kTouch}, [ref](bool) {
                                     if (ref) ref->Set_Shaft();
                                 });
    settings.amplifyColor = &MakeToggle(scene, box, "AmplifyColorToggle", "Bloom", {0.f, 1.f},
                                        {40.f, row(2)}, {520.f, kTouch}, [ref](bool) {
                                            if (ref) ref->Set_AmplifyColor();
                                        });

    MakeLabel(scene, box, "QualityCaption", "Quality", 24.f, {0.f, 1.f}, {40.f, row(3)}, {200.f, kTouch},
              TextAlignment::MiddleLeft)
        .color = kMutedTextColor;
    Dropdown& quality = MakeDropdown(
        scene, box, "QualityDrop", {"Fastest", "Simple", "Good", "Beautiful", "Fantastic"}, {-40.f, row(3)});
    quality.onValueChanged.AddListener([ref](int) {
        if (ref) ref->SetQualityLevel();
    });
    settings.qualityDrop = &quality;
    MakeLabel(scene, box, "ResolutionCaption", "Resolution", 24.f, {0.f, 1.f}, {40.f, row(4)},
              {200.f, kTouch}, TextAlignment::MiddleLeft)
        .color = kMutedTextColor;
    Dropdown& resolution = MakeDropdown(scene, box, "ResolutionDrop",
                                        {"1280 x 720", "1600 x 900", "1920 x 1080"}, {-40.f, row(4)});
    resolution.onValueChanged.AddListener([ref](int) {
        if (ref) ref->SetResolution();
    });
    settings.resolutionDrop = &resolution;

    // The display extras: the frame-time label and a 16:9 picture with bars on other screens.
    Engine* engine = &scene.engine();
    GameObject* frame_time = scene.FindIncludingInactive("FrameTime");
    Camera* camera = scene.FindWithTag("MainCamera") ? scene.FindWithTag("MainCamera")->GetComponent<Camera>() : nullptr;
    Ref<GameObject> frame_ref = frame_time;
    Ref<Camera> camera_ref = camera;
    Toggle& fps = MakeToggle(scene, box, "FrameTimeToggle", "Frame time", {0.f, 1.f}, {40.f, row(5)},
                             {250.f, kTouch}, [engine, frame_ref](bool on) {
                                 engine->store().WriteInt(keys::kShowFrameTime, on ? 1 : 0);
                                 if (frame_ref) frame_ref->SetActive(on);
                             });
    fps.SetIsOnWithoutNotify(engine->store().ReadInt(keys::kShowFrameTime, 0) == 1);
    Toggle& wide = MakeToggle(scene, box, "LetterboxToggle", "16:9 picture", {0.f, 1.f}, {300.f, row(5)},
                              {260.f, kTouch}, [engine, camera_ref](bool on) {
                                  engine->store().WriteInt(keys::kLetterbox, on ? 1 : 0);
                                  if (camera_ref)
                                      camera_ref->rect = on ? AspectRatio::Letterbox(engine->screen().width,
                                                                                     engine->screen().height)
                                                            : ViewportRect{};
                              });
    wide.SetIsOnWithoutNotify(engine->store().ReadInt(keys::kLetterbox, 0) == 1);

    Ref<GameObject> panel_ref = &panel;
    MakeButton(scene, box, "SettingsBackButton", "Back", {0.5f, 0.f}, {130.f, 30.f}, {240.f, kTouch},
               [panel_ref] {
                   if (panel_ref) panel_ref->SetActive(false);
               });
    // Opened over the settings, which stay open beneath it.
    const ControlsPanel controls = BuildControlsPanel(scene, canvas);
    MakeButton(scene, box, "SettingsControlsButton", "Controls", {0.5f, 0.f}, {-130.f, 30.f}, {240.f, kTouch},
               controls.Open);
    panel.SetActive(false);

    // One more row in the pause menu for the button.
    Place(pause_box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 440.f});
    MakeButton(scene, pause_box, "PauseSettingsButton", "Settings", {0.5f, 1.f}, {0.f, -370.f},
               {320.f, kTouch}, [panel_ref] {
                   if (panel_ref) panel_ref->SetActive(true);
               });
}

}  // namespace

void ApplyStoredQuality(Engine& engine) {
    // The quality the player chose holds in every driving scene, also one started directly.
    const int quality = engine.store().ReadInt(keys::kQuality, -1);
    if (quality >= 0 && quality < QualitySettings::kLevelCount)
        engine.System<RenderSystem>().quality().SetQualityLevel(quality);
}

void AddTrackSettings(Scene& scene) {
    Engine& engine = scene.engine();
    ApplyStoredQuality(engine);
    GameObject* camera_object = scene.FindWithTag("MainCamera");
    if (!TS_SETUP_CHECK(camera_object, "track settings: no main camera; the stored settings are not applied"))
        return;
    // The first bloom is the settings panel's (stored "amplifyColor"); the second follows the menu's
    // bloom flag.
    camera_object->AddComponent<SunShafts>();
    camera_object->AddComponent<Bloom>();
    Bloom& flag_bloom = camera_object->AddComponent<Bloom>();
    flag_bloom.threshold = 0.9f;
    flag_bloom.intensity = 0.35f;
    flag_bloom.radius = 6.f;
    camera_object->AddComponent<CameraLoadOptions>().Bloom = &flag_bloom;
    // The display extras the settings panel switches, as last chosen.
    if (engine.store().ReadInt(keys::kLetterbox, 0) == 1) camera_object->AddComponent<AspectRatio>();
    GameObject& frame_time = scene.CreateObject("FrameTime");
    frame_time.AddComponent<FPSCheck>();
    frame_time.SetActive(engine.store().ReadInt(keys::kShowFrameTime, 0) == 1);

    GameObject& ambient = scene.CreateObject("AmbientSound");
    AudioSource& wind = ambient.AddComponent<AudioSource>();
    wind.playOnAwake = false;
    wind.loop = true;
    wind.volume = 0.35f;
    wind.clip = LoadSound(engine, SoundId::Wind);

    GameObject& loader_object = scene.CreateObject("SettingsLoader");
    SettingsLoader& loader = loader_object.AddComponent<SettingsLoader>();
    loader.AmbiantSound = &wind;
    loader.mainCamera = camera_object->GetComponent<Camera>();

    GameObject* canvas = scene.Find("DrivingCanvas");
    GameObject* pause_box = scene.FindIncludingInactive("DrivingCanvas/PauseMenu/PauseBox");
    if (!TS_SETUP_CHECK(canvas && pause_box, "track settings: no race interface; the pause menu has no settings button"))
        return;
    AddSettingsPanel(scene, *canvas, *pause_box);
}

}  // namespace ts
