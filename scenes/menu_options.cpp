/*
 * Builds the options panel and joins its widgets to the Options component in both directions.
 * Button, slider and field callbacks call Options, which in turn holds the labels and controls it
 * shows its state in. The component and its click source sit on a separate host, while the panel
 * is hidden until the Options button opens it. The graphics and controls panels are built last,
 * and their buttons reach them through shared functions filled in at the end.
 */
#include "scenes/menu_options.h"

#include <functional>
#include <memory>

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/blur_effect.h"
#include "scenes/common/controls_panel.h"
#include "scenes/common/ui_builder.h"
#include "scenes/graphics_panel.h"
#include "platform/ui/modal_panel.h"
#include "settings/options.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr float kTouch = 64.f;

}  // namespace

void AddMenuOptions(Scene& scene, GameObject& canvas) {
    Engine& engine = scene.engine();
    // Options lives on an object that stays active, so the stored quality is applied when the menu
    // starts even while the panel is closed.
    GameObject& host = scene.CreateObject("Options", &canvas.transform());
    AudioSource& clicks = host.AddComponent<AudioSource>();
    clicks.playOnAwake = false;
    // Keeps the clicks audible while the audio listener is paused.
    clicks.ignoreListenerPause = true;
    Options& options = host.AddComponent<Options>();
    options.ButtonSound = LoadSound(engine, SoundId::ButtonClick);
    options.Back = LoadSound(engine, SoundId::ButtonClick2);
    // The camera is looked up once, here, so it must already be in the scene. With none tagged,
    // options.Blur stays unset. The effect starts disabled because the panel starts closed.
    if (GameObject* camera = scene.FindWithTag("MainCamera")) {
        BlurEffect& blur = camera->AddComponent<BlurEffect>();
        blur.SetEnabled(false);
        options.Blur = &blur;
    }

    GameObject& panel = MakePanel(scene, canvas, "OptionsPanel", {0.f, 0.f, 0.f, 0.45f});
    GameObject& box = scene.CreateObject("OptionsBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {620.f, 672.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "OptionsTitle", "OPTIONS", 36.f, {0.5f, 1.f}, {0.f, -44.f}, {560.f, 54.f}).bold =
        true;

    // The callbacks below outlive this function, so they take this Ref by value and test it, not
    // the local reference.
    Ref<Options> ref = &options;
    // Takes top as a positive distance down from the box's top edge. Rows are 72 apart and 64
    // tall, which leaves gaps of 8; the last one, at 470, ends at 534, above the Back button's top
    // edge at 672 - 24 - 64 = 584.
    auto caption = [&](const char* name, const char* text, float top) {
        MakeLabel(scene, box, name, text, 24.f, {0.f, 1.f}, {40.f, -top}, {200.f, kTouch},
                  TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
    };

    caption("QualityCaption", "Quality", 110.f);
    MakeButton(scene, box, "QualityPrevButton", "<", {1.f, 1.f}, {-298.f, -110.f}, {kTouch, kTouch}, [ref] {
        if (ref) ref->PreviousQuality();
    }).ownSound = true;  // Options clicks for itself
    // Fits between the two arrows: from the box's right edge, the next button covers 58 to 122,
    // this label 125 to 295 and the previous button 298 to 362.
    options.QualityOutput =
        &MakeLabel(scene, box, "QualityText", "", 26.f, {1.f, 1.f}, {-125.f, -110.f}, {170.f, kTouch});
    MakeButton(scene, box, "QualityNextButton", ">", {1.f, 1.f}, {-58.f, -110.f}, {kTouch, kTouch}, [ref] {
        if (ref) ref->NextQuality();
    }).ownSound = true;

    caption("BloomCaption", "Bloom", 182.f);
    Button& bloom =
        MakeButton(scene, box, "BloomButton", "", {1.f, 1.f}, {-60.f, -182.f}, {300.f, kTouch}, [ref] {
            if (ref) ref->ChangeBloom();
        });
    bloom.ownSound = true;
    // The button's own caption is the output, so the state reads where the player clicks.
    options.BloomOutput = bloom.gameObject().GetComponentInChildren<Text>();

    caption("DpiCaption", "Interface scale", 254.f);
    // The slider is 40 tall in a row of 64, so it starts 12 lower than its caption, at 266 and not
    // 254, to sit centred beside it.
    options.DPIslider = &MakeSlider(scene, box, "DpiSlider", {1.f, 1.f}, {-60.f, -266.f}, {300.f, 40.f}, 0.5f,
                                    2.f, [ref](float v) {
                                        if (ref) ref->SetDPIFactor(v);
                                    });

    caption("NameCaption", "Player name", 326.f);
    // The text handed to the callback is dropped; Options has the field itself through
    // PlayerNameInput.
    options.PlayerNameInput = &MakeInputField(scene, box, "PlayerNameInput", "Your name", {1.f, 1.f},
                                              {-60.f, -326.f}, {300.f, kTouch}, [ref](std::string) {
                                                  if (ref) ref->UpdateValues();
                                              });

    caption("GraphicsCaption", "Graphics detail", 398.f);
    // Filled in at the end: the panel is built last, so it lies over everything made here.
    auto open_graphics = std::make_shared<std::function<void()>>();
    MakeButton(scene, box, "GraphicsButton", "Graphics", {1.f, 1.f}, {-60.f, -398.f}, {300.f, kTouch},
               [open_graphics] {
                   // The function is empty until the panel is built below, and calling an empty
                   // std::function throws, hence the test.
                   if (*open_graphics) (*open_graphics)();
               });

    caption("ControlsCaption", "Keys and gamepad", 470.f);
    auto open_controls = std::make_shared<std::function<void()>>();
    MakeButton(scene, box, "ControlsButton", "Controls", {1.f, 1.f}, {-60.f, -470.f}, {300.f, kTouch},
               [open_controls] {
                   if (*open_controls) (*open_controls)();
               });

    Ref<GameObject> panel_ref = &panel;
    // Leaving calls BackVoid before the panel is hidden; opening goes the other way round and
    // shows the panel before OpenOptions. The modal panel's close below repeats these two steps,
    // so a change to one belongs in the other.
    MakeButton(scene, box, "OptionsBackButton", "Back", {0.5f, 0.f}, {0.f, 24.f}, {240.f, kTouch},
               [ref, panel_ref] {
                   if (ref) ref->BackVoid();
                   if (panel_ref) panel_ref->SetActive(false);
               }).ownSound = true;
    // Escape and B leave as Back does.
    panel.AddComponent<ModalPanel>().onClose = [ref, panel_ref] {
        if (ref) ref->BackVoid();
        if (panel_ref) panel_ref->SetActive(false);
    };
    panel.SetActive(false);

    MakeButton(scene, canvas, "OptionsButton", "Options", {0.f, 1.f}, {20.f, -20.f}, {200.f, kTouch},
               [ref, panel_ref] {
                   if (panel_ref) panel_ref->SetActive(true);
                   if (ref) ref->OpenOptions();
               }).ownSound = true;
    // Opened over the options, which show again when it closes.
    *open_graphics = BuildGraphicsPanel(scene, canvas).Open;
    *open_controls = BuildControlsPanel(scene, canvas).Open;
}

}  // namespace ts
