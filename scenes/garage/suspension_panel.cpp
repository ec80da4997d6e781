#include "scenes/garage/garage_panels.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// Ranges that keep the wheels inside the arches and off the stand.
constexpr float kCamberDegrees = 12.f;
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
    };
    // DetailsTuning1 binds each slider to its setter when it wakes; the scene only hands them over.
    const Row rows[] = {
        {"FrontCamberSlider", "Front camber", kCamberDegrees, &DetailsTuning1::FrontCamberSlider},
        {"RearCamberSlider", "Rear camber", kCamberDegrees, &DetailsTuning1::RearCamberSlider},
        {"FrontOffsetSlider", "Front track", kOffset, &DetailsTuning1::FrontOffSetSlider},
        {"RearOffsetSlider", "Rear track", kOffset, &DetailsTuning1::RearOffSetSlider},
        {"FrontHeightSlider", "Front height", kHeight, &DetailsTuning1::FrontHeighSlider},
        {"RearHeightSlider", "Rear height", kHeight, &DetailsTuning1::RearHeighSlider},
    };
    float top = 80.f;
    for (const Row& row : rows) {
        Text& caption = RowLabel(ui, panel, std::string(row.name) + "Caption", row.caption, 19.f, top, 340.f);
        caption.color = kMutedTextColor;
        caption.alignment = TextAlignment::MiddleLeft;
        Slider& slider = MakeSlider(ui.scene, panel, row.name, {0.5f, 1.f}, {0.f, -(top + 26.f)},
                                    {330.f, 44.f}, -row.range, row.range, nullptr);
        slider.SetValueWithoutNotify(0.f);
        details.*row.field = &slider;
        top += 76.f;
    }
    RowButton(
        ui, panel, "SuspensionBackButton", "Back", top + 14.f, {320.f, kTouch}, 0.f,
        [d, screens] {
            if (d) d->Back();
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    return root;
}

}  // namespace ts
