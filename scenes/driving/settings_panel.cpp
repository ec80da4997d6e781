/*
 * Builds the settings page that the pause menu opens, together with the Settings component behind
 * it. The sound, shafts, bloom, quality and resolution controls are handed to that component, and
 * their callbacks only tell it which one changed. The frame-time and 16:9 switches bypass it: they
 * write to the engine's store and act on the scene directly. The page is returned hidden, and the
 * caller shows it by activating it.
 */
#include "scenes/driving/settings_panel.h"

#include <string>
#include <vector>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/toggle.h"
#include "scenes/common/controls_panel.h"
#include "scenes/common/ui_builder.h"
#include "settings/aspect_ratio.h"
#include "settings/settings.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr float kTouch = 64.f;

// Anchored by its top right corner, unlike the captions, which hang from the left. A position of
// -40 therefore gives the same margin on the right as the captions' 40 does on the left.
Dropdown& MakeDropdown(Scene& scene, GameObject& parent, const char* name, std::vector<std::string> items,
                       glm::vec2 position) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    Place(object, {1.f, 1.f}, {1.f, 1.f}, position, {280.f, kTouch});
    Dropdown& drop = object.AddComponent<Dropdown>();
    drop.options = std::move(items);
    return drop;
}

}  // namespace

GameObject& BuildSettingsPanel(Scene& scene, GameObject& canvas) {
    // A child of the canvas and not of the panel, so Settings stays active while the page is
    // hidden.
    GameObject& host = scene.CreateObject("Settings", &canvas.transform());
    Settings& settings = host.AddComponent<Settings>();
    // The callbacks hold this Ref and test it, so a control that changes after Settings has gone
    // does nothing.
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
    // The callback drops the new value and only reports the change; the pointer stored here is how
    // Settings gets at the control. Rows are 72 apart and controls 64 high, which leaves 8 between
    // them: row 0 is at -100 and row 5 at -460.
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
    // The chosen index is dropped here too, so `qualityDrop` below must be set for Settings to
    // have the control at hand. The resolution list works the same way.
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

    // The display extras: the frame-time label and a 16:9 picture with bars on other screens. The
    // label and the camera are looked up when switched: the scene adds them after its pause menu.
    Engine* engine = &scene.engine();
    // Captured as a plain pointer, like the engine, and used without a test, so both must outlive
    // the two switches below.
    Scene* in = &scene;
    // The choice is stored first and then applied if the label exists, so switching it in a scene
    // without one still counts for later. The search includes inactive objects because a label
    // that was switched off has to be found again to be switched on.
    Toggle& fps = MakeToggle(scene, box, "FrameTimeToggle", "Frame time", {0.f, 1.f}, {40.f, row(5)},
                             {250.f, kTouch}, [engine, in](bool on) {
                                 engine->store().WriteInt(keys::kShowFrameTime, on ? 1 : 0);
                                 if (GameObject* frame_time = in->FindIncludingInactive("FrameTime"))
                                     frame_time->SetActive(on);
                             });
    // Shows the stored choice without running the callback, which would write the store again and
    // touch the label. Nothing stored reads as 0, so the switch starts off.
    fps.SetIsOnWithoutNotify(engine->store().ReadInt(keys::kShowFrameTime, 0) == 1);
    Toggle& wide = MakeToggle(scene, box, "LetterboxToggle", "16:9 picture", {0.f, 1.f}, {300.f, row(5)},
                              {260.f, kTouch}, [engine, in](bool on) {
                                  engine->store().WriteInt(keys::kLetterbox, on ? 1 : 0);
                                  GameObject* camera_object = in->FindWithTag("MainCamera");
                                  Camera* camera = camera_object ? camera_object->GetComponent<Camera>() : nullptr;
                                  // The picture area is worked out from the screen size at the
                                  // moment of switching, and switching off puts back the default
                                  // rectangle. Without a camera tagged "MainCamera" only the
                                  // stored choice changes.
                                  if (camera)
                                      camera->rect = on ? AspectRatio::Letterbox(engine->screen().width,
                                                                                 engine->screen().height)
                                                        : ViewportRect{};
                              });
    // Sets only the tick; the camera's rectangle is not touched while the page is being built.
    wide.SetIsOnWithoutNotify(engine->store().ReadInt(keys::kLetterbox, 0) == 1);

    Ref<GameObject> panel_ref = &panel;
    // Hides this page and nothing else, so the pause menu behind it is left as it was.
    MakeButton(scene, box, "SettingsBackButton", "Back", {0.5f, 0.f}, {130.f, 30.f}, {240.f, kTouch},
               [panel_ref] {
                   if (panel_ref) panel_ref->SetActive(false);
               });
    // Opened over the settings, which stay open beneath it.
    const ControlsPanel controls = BuildControlsPanel(scene, canvas);
    // Shares the bottom row with Back: 260 apart and 240 wide, which leaves 20 between the two.
    MakeButton(scene, box, "SettingsControlsButton", "Controls", {0.5f, 0.f}, {-130.f, 30.f}, {240.f, kTouch},
               controls.Open);
    // Comes last, once all the controls have been made and given their stored values.
    panel.SetActive(false);
    return panel;
}

}  // namespace ts
