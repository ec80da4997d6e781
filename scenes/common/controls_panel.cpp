/*
 * Builds the controls panel as a hidden tree of objects and returns what a caller needs to open
 * it. The ControlsPage on the panel receives pointers to the marks, buttons and texts made here,
 * and the button handlers call back into it to rebind, step the touch switch or restore defaults.
 * Those handlers hold a Ref and test it before use, so a click after the page is gone does
 * nothing. Back and the modal's onClose share one closing routine.
 */
#include "scenes/common/controls_panel.h"

#include <string>

#include "platform/ui/modal_panel.h"
#include "scenes/common/ui_builder.h"
#include "settings/controls_page.h"

namespace ts {

using namespace ui_builder;

namespace {

// Two columns of six rows: the actions, then the touch-controls switch last on the right.
constexpr glm::vec2 kBoxSize{1040.f, 620.f};
// The switch takes row index kActionCount, so two columns hold at most eleven actions beside it. A
// twelfth would push the switch to index 12, whose column 2 starts at 1044, outside the 1040 wide
// box.
constexpr int kRowsPerColumn = 6;
constexpr float kColumnWidth = 500.f;
constexpr float kColumnGap = 16.f;
constexpr float kRowHeight = 52.f;
constexpr float kRowPitch = 60.f;
constexpr float kFirstRowTop = 100.f;
constexpr float kCaptionWidth = 176.f;
constexpr float kMarkWidth = 26.f;
constexpr float kKeyWidth = 130.f;
constexpr float kPadWidth = 150.f;
constexpr float kArrow = 48.f;
constexpr glm::vec4 kRowColor{0.15f, 0.16f, 0.20f, 1.f};
constexpr glm::vec4 kWarningColor{1.f, 0.35f, 0.3f, 1.f};

// Splits the spare width evenly between both sides: 1040 - 2 * 500 - 16 leaves 24, so column 0
// starts at 12 and column 1 at 528.
float ColumnLeft(int column) {
    const float left = (kBoxSize.x - 2.f * kColumnWidth - kColumnGap) * 0.5f;
    return left + static_cast<float>(column) * (kColumnWidth + kColumnGap);
}

// Fills the left column before the right: index 7 gives column 1, row 1, so left 528 and 160 below
// the top of the box. The y is negated because positions are measured upwards from the top left
// anchor.
GameObject& RowStrip(Scene& scene, GameObject& box, const std::string& name, int index) {
    const float y = kFirstRowTop + static_cast<float>(index % kRowsPerColumn) * kRowPitch;
    return MakeImage(scene, box, name, "", {0.f, 1.f}, {ColumnLeft(index / kRowsPerColumn), -y},
                     {kColumnWidth, kRowHeight}, kRowColor)
        .gameObject();
}

}  // namespace

ControlsPanel BuildControlsPanel(Scene& scene, GameObject& canvas, std::function<void()> on_back) {
    GameObject& panel = MakePanel(scene, canvas, "ControlsPanel", {0.f, 0.f, 0.f, 0.6f});
    ModalPanel& modal = panel.AddComponent<ModalPanel>();
    ControlsPage& page = panel.AddComponent<ControlsPage>();
    page.panel = &modal;
    Ref<ControlsPage> page_ref = &page;

    GameObject& box = scene.CreateObject("ControlsBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, kBoxSize);
    // Opaque: it opens over the settings panel, whose rows would show through.
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "ControlsTitle", "CONTROLS", 32.f, {0.5f, 1.f}, {0.f, -14.f}, {600.f, 50.f}).bold =
        true;
    // Offsets inside a row: the key starts at 176 + 26 + 8 = 210 and the gamepad input at 210 +
    // 130 + 8 = 348, ending at 498 of the row's 500. A wider part must be paid for elsewhere in
    // the row.
    const float key_x = kCaptionWidth + kMarkWidth + 8.f;
    const float pad_x = key_x + kKeyWidth + 8.f;
    for (int column = 0; column < 2; ++column) {
        const std::string side = column == 0 ? "Left" : "Right";
        // The first tuple fixes the element type and the second is converted to it. Headings are
        // children of the box, not of a row, so the column's left is added: the right gamepad
        // heading lands at 528 + 348 = 876.
        for (auto [what, x, width] : {std::tuple{"Key", key_x, kKeyWidth}, {"Gamepad", pad_x, kPadWidth}})
            MakeLabel(scene, box, "Controls" + side + what + "Heading", what, 18.f, {0.f, 1.f},
                      {ColumnLeft(column) + x, -66.f}, {width, 30.f})
                .color = kMutedTextColor;
    }

    for (size_t i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        const std::string name = "Controls" + std::string(ActionName(action));
        GameObject& row = RowStrip(scene, box, name + "Row", static_cast<int>(i));
        MakeLabel(scene, row, name + "Caption", std::string(ActionLabel(action)), 18.f, {0.f, 0.5f},
                  {10.f, 0.f}, {kCaptionWidth - 10.f, kRowHeight}, TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
        Text& mark = MakeLabel(scene, row, name + "Conflict", "!", 30.f, {0.f, 0.5f}, {kCaptionWidth, 0.f},
                               {kMarkWidth, kRowHeight});
        mark.bold = true;
        mark.color = kWarningColor;
        // Indexed by the action's numeric value, the same one BeginRebind receives.
        ControlsPage::Row& shown = page.rows[i];
        shown.conflict = &mark.gameObject();
        for (bool pad : {false, true}) {
            Button& button =
                MakeButton(scene, row, name + (pad ? "PadButton" : "KeyButton"), "", {0.f, 0.5f},
                           {pad ? pad_x : key_x, 0.f}, {pad ? kPadWidth : kKeyWidth, kRowHeight - 8.f},
                           [page_ref, action, pad] {
                               if (page_ref) page_ref->BeginRebind(action, pad);
                           });
            // Replaces the 22 that MakeButton sets, smaller for gamepad inputs than for keys.
            if (Text* label = button.label()) label->fontSize = pad ? 17.f : 19.f;
            (pad ? shown.pad : shown.key) = &button;
        }
    }

    // Touch controls: shown for touch (Auto), always (On) or never (Off).
    GameObject& touch = RowStrip(scene, box, "ControlsTouchRow", static_cast<int>(kActionCount));
    MakeLabel(scene, touch, "ControlsTouchCaption", "Touch controls", 18.f, {0.f, 0.5f}, {10.f, 0.f},
              {kCaptionWidth + 40.f, kRowHeight}, TextAlignment::MiddleLeft)
        .color = kMutedTextColor;
    Text& touch_value = MakeLabel(scene, touch, "ControlsTouchValue", "", 19.f, {1.f, 0.5f},
                                  {-kArrow - 8.f, 0.f}, {120.f, kRowHeight});
    touch_value.bold = true;
    page.touchValue = &touch_value;
    // Measured from the row's right edge, the next arrow covers 4 to 52, the value 56 to 176 and
    // the previous arrow 184 to 232.
    for (int direction : {-1, 1}) {
        const bool back = direction < 0;
        Button& step =
            MakeButton(scene, touch, back ? "ControlsTouchPrevious" : "ControlsTouchNext",
                       back ? "\u2039" : "\u203a", {1.f, 0.5f}, {back ? -kArrow - 136.f : -4.f, 0.f},
                       {kArrow, kRowHeight - 8.f}, [page_ref, direction] {
                           if (page_ref) page_ref->StepTouchControls(direction);
                       });
        if (Text* arrow = step.label()) arrow->fontSize = 32.f;
    }

    Text& status = MakeLabel(scene, box, "ControlsStatusText", "", 19.f, {0.5f, 1.f},
                             {0.f, -(kFirstRowTop + kRowsPerColumn * kRowPitch + 4.f)}, {980.f, 36.f});
    status.color = kMutedTextColor;
    page.status = &status;

    Ref<GameObject> panel_ref = &panel;
    // Hides the panel first, so on_back runs with it already inactive. The lambda is copied into
    // the Back button and the modal, each copy with its own on_back.
    auto close = [panel_ref, on_back = std::move(on_back)] {
        if (panel_ref) panel_ref->SetActive(false);
        if (on_back) on_back();
    };
    MakeButton(scene, box, "ControlsRestoreButton", "Restore defaults", {0.5f, 0.f}, {-140.f, 18.f},
               {260.f, 60.f},
               [page_ref] {
                   if (page_ref) page_ref->RestoreDefaults();
               })
        .GetComponent<Image>()
        ->color = kQuietButtonColor;
    MakeButton(scene, box, "ControlsBackButton", "Back", {0.5f, 0.f}, {140.f, 18.f}, {240.f, 60.f}, close);
    modal.onClose = close;
    panel.SetActive(false);

    ControlsPanel out;
    out.panel = &panel;
    out.page = page_ref;
    out.Open = [panel_ref, page_ref] {
        if (panel_ref) panel_ref->SetActive(true);
        if (page_ref) page_ref->Refresh();
    };
    return out;
}

}  // namespace ts
