#include <array>

#include "assets/meshes/livery_textures.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_views.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

constexpr float kPaintPanelWidth = 430.f;
constexpr float kRowHeight = 56.f;

// Three small sliders side by side for one colour's red, green and blue.
std::array<Slider*, 3> ColourRow(GarageUi& ui, GameObject& parent, const std::string& name,
                                 std::string caption, float top,
                                 std::array<std::function<void(float)>, 3> setters) {
    Text& label = MakeLabel(ui.scene, parent, name + "Caption", std::move(caption), 19.f, {0.f, 1.f},
                            {20.f, -top}, {96.f, 44.f}, TextAlignment::MiddleLeft);
    label.color = kMutedTextColor;
    static constexpr std::array<const char*, 3> kChannels = {"Red", "Green", "Blue"};
    static constexpr std::array<glm::vec4, 3> kChannelColours = {
        glm::vec4{0.92f, 0.22f, 0.2f, 1.f}, glm::vec4{0.25f, 0.8f, 0.3f, 1.f}, glm::vec4{0.25f, 0.5f, 0.95f, 1.f}};
    std::array<Slider*, 3> sliders{};
    for (size_t i = 0; i < 3; ++i) {
        const float x = 120.f + static_cast<float>(i) * 98.f;
        sliders[i] = &MakeSlider(ui.scene, parent, name + kChannels[i] + "Slider", {0.f, 1.f}, {x, -top},
                                 {88.f, 44.f}, 0.f, 1.f, std::move(setters[i]));
        sliders[i]->fillColor = kChannelColours[i];
    }
    return sliders;
}

// The glass opacity has no slider of the paint component's own, so this one reads the loaded
// value whenever the section is shown.
class GlassOpacitySync : public Component {
public:
    Ref<ChangeColor> paint;
    Ref<Slider> slider;
    void OnEnable() override {
        if (paint && slider) slider->SetValueWithoutNotify(paint->gA);
    }
};

}  // namespace

GameObject& BuildPaintPanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "PaintPanel");
    ChangeColor& paint = ui.paint;
    Ref<ChangeColor> p = &paint;
    Ref<ButtonSound> clicks = &ui.clicks;
    Ref<GarageScreens> screens = &ui.screens;
    paint.PaintPanel = &root;

    GameObject& panel = SidePanel(ui, root, "PaintSide", false, kPaintPanelWidth, false);
    Button& section = RowButton(ui, panel, "PaintSectionButton", "Body", 16.f, {390.f, kTouch}, 0.f, [p] {
        if (p) p->NextSection();
    });
    section.GetComponent<Image>()->color = kQuietButtonColor;
    paint.SectionText = section.label();
    MakeImage(ui.scene, section.gameObject(), "PaintSectionIcon", "Icon/Paint", {0.f, 0.5f}, {32.f, 0.f},
              {36.f, 36.f}, kButtonColor);
    Text& hint = RowLabel(ui, panel, "PaintSectionHint", "tap to switch Body / Details", 15.f, 76.f, 390.f);
    hint.color = kMutedTextColor;

    // --- Body: paint colour, finish and livery.
    GameObject& body = ui.scene.CreateObject("PaintBodySection", &panel.transform());
    body.AddComponent<UiRect>();
    paint.BodySection = &body;
    auto body_colour = ColourRow(ui, body, "Paint", "Colour", 110.f,
                                 {[p](float v) {
                                      if (p) p->SetR(v);
                                  },
                                  [p](float v) {
                                      if (p) p->SetG(v);
                                  },
                                  [p](float v) {
                                      if (p) p->SetB(v);
                                  }});
    paint.CarColorRed = body_colour[0];
    paint.CarColorGreen = body_colour[1];
    paint.CarColorBlue = body_colour[2];
    Slider& gloss =
        SliderRow(ui, body, "PaintGlossSlider", "Gloss", 110.f + kRowHeight, 0.f, 1.f, [p](float v) {
            if (p) p->SetGloss(v);
        });
    Slider& metal =
        SliderRow(ui, body, "PaintMetalSlider", "Metallic", 110.f + 2 * kRowHeight, 0.f, 1.f, [p](float v) {
            if (p) p->SetMetal(v);
        });
    paint.CarGloss = &gloss;
    paint.CarMetal = &metal;
    gloss.GetComponent<UiRect>()->SetAnchoredRect({1.f, 1.f}, {1.f, 1.f}, {-22.f, -(110.f + kRowHeight)},
                                                  {270.f, 44.f});
    metal.GetComponent<UiRect>()->SetAnchoredRect({1.f, 1.f}, {1.f, 1.f}, {-22.f, -(110.f + 2 * kRowHeight)},
                                                  {270.f, 44.f});

    RowLabel(ui, body, "LiveryCaption", "Livery", 19.f, 290.f, 390.f).color = kMutedTextColor;
    const int liveries = static_cast<int>(paint.Livery.size());
    constexpr float kSwatch = 68.f;
    for (int i = 0; i < liveries; ++i) {
        const int column = i % 5, line = i / 5;
        const float x = (column - 2.f) * (kSwatch + 8.f);
        MakeIconButton(ui.scene, body, "LiveryButton" + std::to_string(i),
                       std::string("Livery/") + LiveryName(i), "", {0.5f, 1.f},
                       {x, -322.f - line * (kSwatch + 8.f)}, {kSwatch, kSwatch}, [p, clicks, i] {
                           if (clicks) clicks->MakeSound(0);
                           if (!p) return;
                           p->SetLivery(i);
                           p->PlayPaintParticles();
                       });
    }

    // --- Details: glass, rims, neon, number plate and windshield decal.
    GameObject& details = ui.scene.CreateObject("PaintDetailsSection", &panel.transform());
    details.AddComponent<UiRect>();
    paint.DetailsSection = &details;
    details.SetActive(false);
    float top = 110.f;
    auto glass = ColourRow(ui, details, "Glass", "Glass", top,
                           {[p](float v) {
                                if (p) p->SetGlassR(v);
                            },
                            [p](float v) {
                                if (p) p->SetGlassG(v);
                            },
                            [p](float v) {
                                if (p) p->SetGlassB(v);
                            }});
    paint.GlassRslider = glass[0];
    paint.GlassGslider = glass[1];
    paint.GlassBslider = glass[2];
    top += kRowHeight;
    Slider& opacity = SliderRow(ui, details, "GlassOpacitySlider", "Tint", top, 0.f, 1.f, [p](float v) {
        if (p) p->SetGlassA(v);
    });
    opacity.GetComponent<UiRect>()->SetAnchoredRect({1.f, 1.f}, {1.f, 1.f}, {-22.f, -top}, {270.f, 44.f});
    GlassOpacitySync& sync = opacity.gameObject().AddComponent<GlassOpacitySync>();
    sync.paint = &paint;
    sync.slider = &opacity;
    top += kRowHeight;
    auto rims = ColourRow(ui, details, "Rim", "Rims", top,
                          {[p](float v) {
                               if (p) p->SetWheelR(v);
                           },
                           [p](float v) {
                               if (p) p->SetWheelG(v);
                           },
                           [p](float v) {
                               if (p) p->SetWheelB(v);
                           }});
    paint.WheelRslider = rims[0];
    paint.WheelGslider = rims[1];
    paint.WheelBslider = rims[2];
    top += kRowHeight;
    auto neon = ColourRow(ui, details, "Neon", "Neon", top,
                          {[p](float v) {
                               if (p) p->SetNeonR(v);
                           },
                           [p](float v) {
                               if (p) p->SetNeonG(v);
                           },
                           [p](float v) {
                               if (p) p->SetNeonB(v);
                           }});
    paint.NeonRslider = neon[0];
    paint.NeonGslider = neon[1];
    paint.NeonBslider = neon[2];
    top += kRowHeight;
    Slider& pulse = SliderRow(ui, details, "NeonPulseSlider", "Pulse", top, 0.f, 3.f, [p](float v) {
        if (p) p->SetNeonPulseSpeed(v);
    });
    pulse.GetComponent<UiRect>()->SetAnchoredRect({1.f, 1.f}, {1.f, 1.f}, {-22.f, -top}, {270.f, 44.f});
    paint.NeonPulseSlider = &pulse;
    top += kRowHeight + 6.f;

    auto stepper = [&](const std::string& name, const char* caption, float row_top,
                       std::function<void()> previous, std::function<void()> next) {
        Text& label = MakeLabel(ui.scene, details, name + "Caption", caption, 19.f, {0.f, 1.f},
                                {20.f, -row_top}, {96.f, kTouch}, TextAlignment::MiddleLeft);
        label.color = kMutedTextColor;
        MakeButton(ui.scene, details, name + "PreviousButton", "<", {0.f, 1.f}, {120.f, -row_top},
                   {kTouch, kTouch}, std::move(previous))
            .GetComponent<Image>()
            ->color = kQuietButtonColor;
        MakeButton(ui.scene, details, name + "NextButton", ">", {1.f, 1.f}, {-22.f, -row_top},
                   {kTouch, kTouch}, std::move(next))
            .GetComponent<Image>()
            ->color = kQuietButtonColor;
    };
    stepper(
        "Plate", "Plate", top,
        [p, clicks] {
            if (clicks) clicks->MakeSound(0);
            if (p) p->PlatePrevious();
        },
        [p, clicks] {
            if (clicks) clicks->MakeSound(0);
            if (p) p->PlateNext();
        });
    InputField& plate_text =
        MakeInputField(ui.scene, details, "PlateTextInput", "Plate text", {0.f, 1.f}, {184.f, -top},
                       {kPaintPanelWidth - 184.f - 22.f - kTouch - 8.f, kTouch}, [p](std::string text) {
                           if (p) p->PlateText(std::move(text));
                       });
    plate_text.characterLimit = 8;
    paint.PlateTextText = &plate_text;
    top += kRowHeight + 8.f;
    stepper(
        "Decal", "Decal", top,
        [p, clicks] {
            if (clicks) clicks->MakeSound(0);
            if (p) p->decalPrevious();
        },
        [p, clicks] {
            if (clicks) clicks->MakeSound(0);
            if (p) p->decalNext();
        });
    Text& decal_hint = MakeLabel(ui.scene, details, "DecalHint", "windshield", 18.f, {0.f, 1.f},
                                 {184.f, -top}, {kPaintPanelWidth - 184.f - 22.f - kTouch - 8.f, kTouch});
    decal_hint.color = kMutedTextColor;

    // Confirming stores the look for free; leaving without it puts the stored look back.
    RowButton(ui, panel, "PaintConfirmButton", "Confirm", 534.f, {190.f, 64.f}, -100.f, [p] {
        if (!p) return;
        p->ConfirmColor();
        p->PlayPaintParticles();
    });
    RowButton(
        ui, panel, "PaintBackButton", "Back", 534.f, {190.f, 64.f}, 100.f,
        [p, clicks, screens] {
            if (clicks) clicks->MakeSound(0);
            if (p) {
                p->LoadColor();
                p->UpdateUI();
            }
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    return root;
}

}  // namespace ts
