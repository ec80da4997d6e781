/*
 * Builds the suspension screen's side panel: six sliders for camber, track and height, front and
 * rear, each with a caption and a readout. A table drives one loop that makes the widgets and
 * stores each slider in the DetailsTuning1 field its row names. The sliders get no callback here,
 * so those fields have to be filled before DetailsTuning1 wakes.
 */
#include "platform/ui/slider_value_text.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// Ranges that keep the wheels inside the arches and off the stand.
constexpr float kCamberDegrees = 12.f;
// In metres, either way from zero: the slider runs from -0.08 to 0.08 and reads -80 to 80 mm.
constexpr float kOffset = 0.08f;
constexpr float kHeight = 0.08f;

}  // namespace

GameObject& BuildSuspensionPanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "SuspensionPanel");
    DetailsTuning1& details = ui.details;
    Ref<DetailsTuning1> d = &details;
    Ref<GarageScreens> screens = &ui.screens;

    GameObject& panel = SidePanel(ui, root, "SuspensionSide", true, kSidePanelWidth, false);
    RowLabel(ui, panel, "SuspensionHeading", "Stance", 30.f, 18.f, 340.f).bold = true;
    struct Row {
        const char* name;
        const char* caption;
        float range;
        Ref<Slider> DetailsTuning1::*field;
        // How the value reads: camber in degrees, track and height (metres) in millimetres.
        float shownScale;
        // Digits after the point: camber shows tenths of a degree, while the lengths are whole
        // millimetres.
        int decimals;
        const char* unit;
    };
    // DetailsTuning1 binds each slider to its setter when it wakes; the scene only hands them over.
    const Row rows[] = {
        {"FrontCamberSlider", "Front camber", kCamberDegrees, &DetailsTuning1::FrontCamberSlider, 1.f, 1,
         "\u00b0"},
        {"RearCamberSlider", "Rear camber", kCamberDegrees, &DetailsTuning1::RearCamberSlider, 1.f, 1, "\u00b0"},
        {"FrontOffsetSlider", "Front track", kOffset, &DetailsTuning1::FrontOffSetSlider, 1000.f, 0, " mm"},
        {"RearOffsetSlider", "Rear track", kOffset, &DetailsTuning1::RearOffSetSlider, 1000.f, 0, " mm"},
        {"FrontHeightSlider", "Front height", kHeight, &DetailsTuning1::FrontHeighSlider, 1000.f, 0, " mm"},
        {"RearHeightSlider", "Rear height", kHeight, &DetailsTuning1::RearHeighSlider, 1000.f, 0, " mm"},
    };
    // Each row takes 78, so the rows start at 70, 148, 226, 304, 382 and 460, and the Back button
    // lands at 548.
    float top = 70.f;
    for (const Row& row : rows) {
        // Caption and value on one line, the slider under them.
        MakeLabel(ui.scene, panel, std::string(row.name) + "Caption", row.caption, 19.f, {0.f, 1.f}, {20.f, -top},
                  {200.f, 28.f}, TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
        Text& value = MakeLabel(ui.scene, panel, std::string(row.name) + "Value", "", 20.f, {1.f, 1.f},
                                {-20.f, -top}, {120.f, 28.f}, TextAlignment::MiddleRight);
        value.bold = true;
        Slider& slider = MakeSlider(ui.scene, panel, row.name, {0.5f, 1.f}, {0.f, -(top + 30.f)},
                                    {330.f, 44.f}, -row.range, row.range, nullptr);
        // Zero is the middle of the range. It is set without notifying, so placing the handle does
        // not count as a change of the value.
        slider.SetValueWithoutNotify(0.f);
        details.*row.field = &slider;
        SliderValueText& readout = slider.gameObject().AddComponent<SliderValueText>();
        readout.slider = &slider;
        readout.label = &value;
        // Captures copies, because the table is gone when this function returns while the readout
        // keeps the format. A track value of 0.035 becomes 35 with no decimals and the unit mm.
        readout.format = [scale = row.shownScale, decimals = row.decimals, unit = std::string(row.unit)](float v) {
            return SliderValueText::Signed(v * scale, decimals, unit);
        };
        top += 78.f;
    }
    RowButton(
        ui, panel, "SuspensionBackButton", "Back", top + 10.f, {320.f, kTouch}, 0.f,
        [d, screens] {
            // DetailsTuning1 is told before the screen changes. The two are tested apart, so the
            // player can leave even when one is gone.
            if (d) d->Back();
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    return root;
}

}  // namespace ts
