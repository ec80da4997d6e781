/*
 * Builds the garage's paint screen and connects it to the ChangeColor component. Moving a slider
 * calls a setter on that component, and most sliders are also stored in its fields so that it can
 * reach them in turn. Small helper components keep the swatches, the number readouts and the glass
 * opacity slider in step with the current values. The controls sit in a Body and a Details
 * section, and Details shows one of three colour groups at a time. Confirm stores the look, while
 * Back reloads the stored one before returning to the catalogue. Positions are running offsets
 * from the panel's top, so a change in one block's height moves what follows it.
 */
#include <array>
#include <cmath>
#include <memory>

#include "assets/meshes/livery_textures.h"
#include "platform/ui/slider_value_text.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_views.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// The slider widths below are what remains of this after the caption, the value column and the
// margins, so they follow when it changes.
constexpr float kPaintPanelWidth = 430.f;

// Rows are 44 high, which leaves 2 between them.
constexpr float kChannelPitch = 46.f;
constexpr float kColourBlock = 28.f + 3.f * kChannelPitch;  // caption line and three channel rows

// Shows the colour three channel sliders make.
class ColourSwatch : public Component {
public:
    // In red, green, blue order, because the index is also used as the colour component.
    std::array<Ref<Slider>, 3> channels;
    Ref<Image> swatch;
    // Reads the sliders every frame instead of listening for changes, so the swatch also follows
    // values set without a notification. Running in LateUpdate lets it pick up changes made in the
    // same frame's Update.
    void LateUpdate() override {
        if (!swatch) return;
        // A channel without a slider keeps the component the image already has.
        for (size_t i = 0; i < 3; ++i)
            if (channels[i]) swatch->color[static_cast<glm::length_t>(i)] = channels[i]->value();
        swatch->color.a = 1.f;
    }
};

// One colour as three labelled rows, R, G and B, each a full-width slider with its value (0 to
// 255) and the colour itself in a swatch beside the caption.
std::array<Slider*, 3> ColourRow(GarageUi& ui, GameObject& parent, const std::string& name,
                                 std::string caption, float top,
                                 std::array<std::function<void(float)>, 3> setters) {
    // Object names are built from the name prefix, as in PaintRedSlider, so the prefix must differ
    // between colour rows. The returned sliders are in red, green, blue order, matching the
    // setters passed in.
    Text& label = MakeLabel(ui.scene, parent, name + "Caption", std::move(caption), 19.f, {0.f, 1.f},
                            {20.f, -top}, {200.f, 28.f}, TextAlignment::MiddleLeft);
    label.color = kMutedTextColor;
    Image& swatch = MakeImage(ui.scene, parent, name + "Swatch", "", {1.f, 1.f}, {-22.f, -top - 2.f},
                              {72.f, 24.f});
    ColourSwatch& shows = swatch.gameObject().AddComponent<ColourSwatch>();
    shows.swatch = &swatch;
    static constexpr std::array<const char*, 3> kChannels = {"Red", "Green", "Blue"};
    static constexpr std::array<const char*, 3> kLetters = {"R", "G", "B"};
    static constexpr std::array<glm::vec4, 3> kChannelColours = {
        glm::vec4{0.92f, 0.22f, 0.2f, 1.f}, glm::vec4{0.25f, 0.8f, 0.3f, 1.f}, glm::vec4{0.25f, 0.5f, 0.95f, 1.f}};
    std::array<Slider*, 3> sliders{};
    for (size_t i = 0; i < 3; ++i) {
        // With top = 106 the rows start at 134, 180 and 226. The last one ends at 270, inside the
        // 166 units that kColourBlock reserves.
        const float row_top = top + 28.f + static_cast<float>(i) * kChannelPitch;
        const std::string channel = name + kChannels[i];
        Text& letter = MakeLabel(ui.scene, parent, channel + "Letter", kLetters[i], 20.f, {0.f, 1.f},
                                 {20.f, -row_top}, {24.f, 44.f}, TextAlignment::MiddleLeft);
        letter.bold = true;
        letter.color = kChannelColours[i];
        // The slider runs from x = 50 to 348 (430 - 50 - 22 - 60 = 298 wide), and the value column
        // takes 356 to 408. Each setter is moved into its own slider and is not used again.
        sliders[i] = &MakeSlider(ui.scene, parent, channel + "Slider", {0.f, 1.f}, {50.f, -row_top},
                                 {kPaintPanelWidth - 50.f - 22.f - 60.f, 44.f}, 0.f, 1.f, std::move(setters[i]));
        sliders[i]->fillColor = kChannelColours[i];
        Text& value = MakeLabel(ui.scene, parent, channel + "Value", "", 20.f, {1.f, 1.f}, {-22.f, -row_top},
                                {52.f, 44.f}, TextAlignment::MiddleRight);
        value.bold = true;
        SliderValueText& readout = sliders[i]->gameObject().AddComponent<SliderValueText>();
        readout.slider = sliders[i];
        readout.label = &value;
        // Sliders work in 0..1 and only the text is scaled. Rounding instead of cutting off makes
        // 0.5 read 128 rather than 127.
        readout.format = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255.f))); };
        shows.channels[i] = sliders[i];
    }
    return sliders;
}

// A caption, a slider and its value in per cent on one row.
Slider& FinishRow(GarageUi& ui, GameObject& parent, const std::string& name, std::string caption, float top,
                  float min_value, float max_value, std::function<void(float)> on_change) {
    // Same right-hand margin as the colour rows. The slider covers 120 to 340 and the value 348 to
    // 408, so the readouts line up down the panel.
    MakeLabel(ui.scene, parent, name + "Caption", std::move(caption), 19.f, {0.f, 1.f}, {20.f, -top},
              {96.f, 44.f}, TextAlignment::MiddleLeft)
        .color = kMutedTextColor;
    Slider& slider = MakeSlider(ui.scene, parent, name, {0.f, 1.f}, {120.f, -top},
                                {kPaintPanelWidth - 120.f - 22.f - 68.f, 44.f}, min_value, max_value,
                                std::move(on_change));
    Text& value = MakeLabel(ui.scene, parent, name + "Value", "", 20.f, {1.f, 1.f}, {-22.f, -top}, {60.f, 44.f},
                            TextAlignment::MiddleRight);
    value.bold = true;
    SliderValueText& readout = slider.gameObject().AddComponent<SliderValueText>();
    readout.slider = &slider;
    readout.label = &value;
    readout.format = [min_value, max_value](float v) {
        // Shows the position within the range, not the raw value: 1.5 on a 0 to 3 slider reads
        // 50%. An empty range gives 0% instead of dividing by zero.
        const float share = max_value > min_value ? (v - min_value) / (max_value - min_value) : 0.f;
        return std::to_string(static_cast<int>(std::lround(share * 100.f))) + "%";
    };
    return slider;
}

// The glass opacity has no slider of the paint component's own, so this one reads the loaded
// value whenever the section is shown.
class GlassOpacitySync : public Component {
public:
    Ref<ChangeColor> paint;
    Ref<Slider> slider;
    void OnEnable() override {
        // Set without notifying, so showing the slider does not send the value back through
        // SetGlassA. The checks cover an enable that happens before both references are assigned.
        if (paint && slider) slider->SetValueWithoutNotify(paint->gA);
    }
};

}  // namespace

// Builds the whole screen once and returns its root, which the paint component also keeps.
// Callbacks take Refs by value and test them, since they run long after this function's locals are
// gone.
GameObject& BuildPaintPanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "PaintPanel");
    ChangeColor& paint = ui.paint;
    Ref<ChangeColor> p = &paint;
    Ref<ButtonSound> clicks = &ui.clicks;
    Ref<GarageScreens> screens = &ui.screens;
    paint.PaintPanel = &root;

    GameObject& panel = SidePanel(ui, root, "PaintSide", false, kPaintPanelWidth, false);
    // One button steps through the sections. The component receives this button's label and both
    // section objects below, which is what NextSection has to work with.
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
    // The three setters must come in red, green, blue order, because ColourRow pairs them with the
    // channels by index.
    auto body_colour = ColourRow(ui, body, "Paint", "Colour", 106.f,
                                 {[p](float v) {
                                      if (p) p->SetR(v);
                                  },
                                  [p](float v) {
                                      if (p) p->SetG(v);
                                  },
                                  [p](float v) {
                                      if (p) p->SetB(v);
                                  }});
    // Hands the sliders to the component, which needs them to show a look it has loaded.
    paint.CarColorRed = body_colour[0];
    paint.CarColorGreen = body_colour[1];
    paint.CarColorBlue = body_colour[2];
    // 106 + 166 + 6 = 278. Gloss sits there, Metallic at 326, the livery caption at 378 and the
    // first swatches at 408.
    const float finish_top = 106.f + kColourBlock + 6.f;
    Slider& gloss = FinishRow(ui, body, "PaintGlossSlider", "Gloss", finish_top, 0.f, 1.f, [p](float v) {
        if (p) p->SetGloss(v);
    });
    Slider& metal =
        FinishRow(ui, body, "PaintMetalSlider", "Metallic", finish_top + 48.f, 0.f, 1.f, [p](float v) {
            if (p) p->SetMetal(v);
        });
    paint.CarGloss = &gloss;
    paint.CarMetal = &metal;

    const float livery_top = finish_top + 2.f * 48.f + 4.f;
    RowLabel(ui, body, "LiveryCaption", "Livery", 19.f, livery_top, 390.f).color = kMutedTextColor;
    // Read once, so the component's livery list must be filled before the panel is built.
    const int liveries = static_cast<int>(paint.Livery.size());
    constexpr float kSwatch = 60.f;
    for (int i = 0; i < liveries; ++i) {
        const int column = i % 5, line = i / 5;
        const float x = (column - 2.f) * (kSwatch + 8.f);
        MakeIconButton(ui.scene, body, "LiveryButton" + std::to_string(i),
                       std::string("LiverySwatch/") + LiveryName(i), "", {0.5f, 1.f},
                       {x, -(livery_top + 30.f) - line * (kSwatch + 8.f)}, {kSwatch, kSwatch}, [p, clicks, i] {
                           // The sound does not depend on the paint component, so it comes before
                           // the check that may return.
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
    // Starts hidden to agree with the section button, whose first label is Body.
    details.SetActive(false);
    // One of glass, rims and neon at a time, chosen by the tabs above it.
    constexpr std::array<const char*, 3> kParts = {"Glass", "Rims", "Neon"};
    // Plain pointers for use during the build only; the tab callbacks use the Refs in shown.
    std::array<GameObject*, 3> groups{};
    // Shared by the tab callbacks and still being filled while they are created. A by-value copy
    // of the vector would give the first tab an empty list; through the shared pointer each tab
    // sees all three.
    auto tabs = std::make_shared<std::vector<Ref<Image>>>();
    auto shown = std::make_shared<std::array<Ref<GameObject>, 3>>();
    for (size_t i = 0; i < kParts.size(); ++i) {
        GameObject& group = ui.scene.CreateObject(std::string("Paint") + kParts[i] + "Group", &details.transform());
        group.AddComponent<UiRect>();
        groups[i] = &group;
        (*shown)[i] = &group;
        // Tab centres at -130, 0 and 130 from the middle; at 124 wide they leave gaps of 6.
        const float x = (static_cast<float>(i) - 1.f) * 130.f;
        const int index = static_cast<int>(i);
        Button& tab = RowButton(ui, details, std::string("Paint") + kParts[i] + "Tab", kParts[i], 106.f,
                                {124.f, 48.f}, x, [tabs, shown, clicks, index] {
                                    if (clicks) clicks->MakeSound(0);
                                    // Switches every group, not just the old and new one, so
                                    // exactly the chosen group is on whatever was shown before.
                                    for (size_t k = 0; k < shown->size(); ++k)
                                        if ((*shown)[k]) (*shown)[k]->SetActive(static_cast<int>(k) == index);
                                    MarkChosen(*tabs, index);
                                },
                                true);
        // The callback plays the click itself, so the tab is marked as having its own sound.
        tab.ownSound = true;
        tabs->push_back(tab.GetComponent<Image>());
        // Leaves Glass as the visible group, the same one that is marked as chosen after the loop.
        if (i > 0) group.SetActive(false);
    }
    // Has to follow the loop, when the tab list is complete.
    MarkChosen(*tabs, 0);
    // The tabs end at 106 + 48 = 154, so this leaves 8 below them. The three groups start at the
    // same height because they take turns in one place.
    const float colour_top = 162.f;
    // 162 + 166 + 6 = 334, the extra row under the colour sliders: Tint for glass and Pulse for
    // neon. Rims leave it empty.
    const float extra_top = colour_top + kColourBlock + 6.f;
    auto glass = ColourRow(ui, *groups[0], "Glass", "Glass colour", colour_top,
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
    Slider& opacity = FinishRow(ui, *groups[0], "GlassOpacitySlider", "Tint", extra_top, 0.f, 1.f, [p](float v) {
        if (p) p->SetGlassA(v);
    });
    // Added to the slider's own object, so it runs when that slider becomes active with its group
    // and section.
    GlassOpacitySync& sync = opacity.gameObject().AddComponent<GlassOpacitySync>();
    sync.paint = &paint;
    sync.slider = &opacity;
    auto rims = ColourRow(ui, *groups[1], "Rim", "Rim colour", colour_top,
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
    auto neon = ColourRow(ui, *groups[2], "Neon", "Neon colour", colour_top,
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
    // The setter gets the raw 0 to 3 value while the readout shows it as a share, so 3 reads 100%.
    Slider& pulse = FinishRow(ui, *groups[2], "NeonPulseSlider", "Pulse", extra_top, 0.f, 3.f, [p](float v) {
        if (p) p->SetNeonPulseSpeed(v);
    });
    paint.NeonPulseSlider = &pulse;
    // 334 + 54 = 388, which clears the 44-high extra row by 10. From here on controls belong to
    // the section and not to a tab group, so they stay visible under each tab.
    float top = extra_top + 54.f;

    // Adds a caption with a previous and a next button, leaving the space between the buttons to
    // the caller. It captures locals by reference, so it may be used only while this function
    // runs; the two callbacks are moved into the buttons.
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
    // Fills the gap between the arrows. The width takes off the left offset, the right margin, the
    // next button and a gap of 8, so it adapts to kTouch.
    InputField& plate_text =
        MakeInputField(ui.scene, details, "PlateTextInput", "Plate text", {0.f, 1.f}, {184.f, -top},
                       {kPaintPanelWidth - 184.f - 22.f - kTouch - 8.f, kTouch}, [p](std::string text) {
                           if (p) p->PlateText(std::move(text));
                       });
    // Limits what can be typed to eight characters before PlateText receives it.
    plate_text.characterLimit = 8;
    paint.PlateTextText = &plate_text;
    // Moves down one button height plus 8, so the decal row follows the plate row if the touch
    // size changes.
    top += kTouch + 8.f;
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
    // Takes the place the text field has in the row above, with the same offset and width.
    Text& decal_hint = MakeLabel(ui.scene, details, "DecalHint", "windshield", 18.f, {0.f, 1.f},
                                 {184.f, -top}, {kPaintPanelWidth - 184.f - 22.f - kTouch - 8.f, kTouch});
    decal_hint.color = kMutedTextColor;

    // Confirming stores the look for free; leaving without it puts the stored look back.
    RowButton(ui, panel, "PaintConfirmButton", "Confirm", 556.f, {190.f, 60.f}, -100.f, [p] {
        if (!p) return;
        // Stores first and then plays the particles; the screen stays open, so painting can go on
        // from the stored look.
        p->ConfirmColor();
        p->PlayPaintParticles();
    });
    RowButton(
        ui, panel, "PaintBackButton", "Back", 556.f, {190.f, 60.f}, 100.f,
        [p, clicks, screens] {
            if (clicks) clicks->MakeSound(0);
            if (p) {
                // Loading comes before UpdateUI so that the controls are refreshed from the stored
                // look and not from the abandoned one.
                p->LoadColor();
                p->UpdateUI();
            }
            // Reached even when the paint component is gone, so Back still leaves the screen.
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    return root;
}

}  // namespace ts
