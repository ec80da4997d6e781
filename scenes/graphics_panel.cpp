/*
 * Builds the graphics menu panel from the package's key table and keeps its labels in step with
 * the GraphicsMenu store. An arrow press goes to StepGraphicsValue, which writes through the menu,
 * and then to a shared refresh that rereads the rows with ShownGraphicsValue. The component sits
 * on a host object above the panel, so hiding the panel leaves the component active. The caller
 * gets back an Open function. The callbacks hold Refs and test them first, since they may outlive
 * the objects they point at.
 */
#include "scenes/graphics_panel.h"

#include <memory>
#include <string_view>
#include <vector>

#include "kits/graphics_menu/graphics_menu.h"
#include "kits/graphics_menu/graphics_menu_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/modal_panel.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using graphics_menu::MenuKey;

namespace {

// Three columns of seven rows fit a 4:3 screen's width and a 21:9 screen's height.
constexpr float kTouch = 52.f;
// The row count is bound to the box height: the seventh row starts at 76 + 6 * 62 = 448 and ends
// at 500, while the Back button's top edge is at 600 - 16 - 60 = 524. An eighth row would end at
// 562 and run under the button.
constexpr int kRowsPerColumn = 7;
constexpr float kColumnWidth = 344.f;
constexpr float kColumnGap = 12.f;
constexpr float kRowPitch = 62.f;
constexpr float kFirstRowTop = 76.f;
constexpr float kArrow = 48.f;
constexpr glm::vec2 kBoxSize{1080.f, 600.f};

// The keys are the package's saved names; players read these.
std::string_view Caption(std::string_view key) {
    struct Name {
        std::string_view key, caption;
    };
    static constexpr Name kNames[] = {
        {"AA", "Anti-aliasing"},
        {"AO", "Ambient occlusion"},
        {"SSR", "Screen reflections"},
        {"stSSR", "Stochastic reflections"},
        {"DOF", "Depth of field"},
        {"MotionBlur", "Motion blur"},
        {"Bloom", "Bloom"},
        {"ChromaticAberration", "Colour fringes"},
        {"Vignette", "Vignette"},
        {"Grass", "Grass"},
        {"Terrain", "Terrain"},
        {"TextureResolution", "Texture detail"},
        {"TextureAnistropic", "Texture filtering"},
        {"Shadows", "Shadows"},
        {"Reflections", "Reflections"},
        {"SoftParticles", "Soft particles"},
        {"FPS", "Frame rate"},
        {"VSync", "Vertical sync"},
        {"FullScreen", "Full screen"},
    };
    for (const Name& n : kNames)
        if (n.key == key) return n.caption;
    // A key with no entry is shown under its saved name, so a key added to the package still gets
    // a labelled row.
    return key;
}

// Ties a key to the label that shows its value. The pointer leads into the table MenuKeys()
// returns by reference, so that table must stay in place for as long as the panel's callbacks can
// run.
struct Row {
    const MenuKey* key;
    Ref<Text> value;
};

}  // namespace

std::string ShownGraphicsValue(const GraphicsMenu& menu, const MenuKey& row) {
    // What the screen is, not what was last asked for: a window started from the command line
    // (or offscreen) stays a window whatever is stored.
    if (row.key == "FullScreen") return menu.engine().screen().fullScreen ? "On" : "Off";
    const std::string stored = menu.Get(row.key);
    // A stored value that is not one of the row's own values falls through to the first-run value
    // instead of being shown.
    if (graphics_menu::IsMenuValue(row, stored)) return stored;
    if (row.firstRun) return std::string(*row.firstRun);
    return "\u2014";
}

void StepGraphicsValue(GraphicsMenu& menu, const MenuKey& row, int direction) {
    // Steps from what the row shows: an unset or unknown value would start over at the first one
    // instead of following the first-run value, and full screen steps from the screen's real state.
    const std::string shown = ShownGraphicsValue(menu, row);
    // Writes the shown value first, so the menu steps from there. With values Low, Medium, High, a
    // first-run value of Medium and nothing stored, this stores Medium and Next then moves to
    // High. The IsMenuValue test keeps the dash, or any other text that is not a choice, out of
    // the store.
    if (menu.Get(row.key) != shown && graphics_menu::IsMenuValue(row, shown)) menu.Set(row.key, shown);
    if (direction < 0)
        menu.Previous(row.key);
    else
        menu.Next(row.key);
}

GraphicsPanel BuildGraphicsPanel(Scene& scene, GameObject& canvas, std::function<void()> on_back) {
    GameObject& host = scene.CreateObject("GraphicsMenu", &canvas.transform());
    GraphicsMenu& menu = host.AddComponent<GraphicsMenu>();
    Ref<GraphicsMenu> menu_ref = &menu;

    GameObject& panel = MakePanel(scene, host, "GraphicsPanel", {0.f, 0.f, 0.f, 0.55f});
    GameObject& box = scene.CreateObject("GraphicsBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, kBoxSize);
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "GraphicsTitle", "GRAPHICS", 32.f, {0.5f, 1.f}, {0.f, -14.f}, {600.f, 50.f}).bold =
        true;

    // Shared, not copied: refresh is captured by the arrow callbacks while rows are still being
    // added, and a copy taken then would lack the later rows.
    auto rows = std::make_shared<std::vector<Row>>();
    auto refresh = [rows, menu_ref] {
        if (!menu_ref) return;
        for (Row& r : *rows)
            if (r.value) r.value->text = ShownGraphicsValue(*menu_ref, *r.key);
    };
    // Centres the three columns: 3 * 344 + 2 * 12 = 1056 of 1080 leaves a margin of 12 on either
    // side.
    const float left = (kBoxSize.x - 3.f * kColumnWidth - 2.f * kColumnGap) * 0.5f;
    const std::vector<MenuKey>& keys = graphics_menu::MenuKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const MenuKey* key = &keys[i];
        const std::string name(key->key);
        // Fills a column from the top before starting the next. Key 9 lands in column 1, row 2: x
        // = 12 + 356 = 368 and y = 76 + 2 * 62 = 200.
        const float x = left + static_cast<float>(i / kRowsPerColumn) * (kColumnWidth + kColumnGap);
        const float y = kFirstRowTop + static_cast<float>(i % kRowsPerColumn) * kRowPitch;
        Image& strip = MakeImage(scene, box, "Graphics" + name + "Row", "", {0.f, 1.f}, {x, -y},
                                 {kColumnWidth, kTouch}, {0.15f, 0.16f, 0.20f, 1.f});
        GameObject& row = strip.gameObject();
        // Caption | ‹ value › : each value steps both ways.
        MakeLabel(scene, row, "Graphics" + name + "Caption", std::string(Caption(key->key)), 17.f,
                  {0.f, 0.5f}, {10.f, 0.f}, {128.f, kTouch}, TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
        // Measured from the strip's right edge, the next arrow takes 0 to 48, this label 50 to 156
        // and the previous arrow 158 to 206. That leaves 138 of the 344, just where the caption
        // ends, so widening one part means narrowing another.
        Text& value = MakeLabel(scene, row, "Graphics" + name + "Value", "", 16.f, {1.f, 0.5f},
                                {-kArrow - 2.f, 0.f}, {106.f, kTouch}, TextAlignment::MiddleCenter);
        value.bold = true;
        rows->push_back({key, &value});
        for (int direction : {-1, 1}) {
            const bool back = direction < 0;
            Button& step = MakeButton(
                scene, row, "Graphics" + name + (back ? "Previous" : "Next"), back ? "\u2039" : "\u203a",
                {1.f, 0.5f}, {back ? -kArrow - 110.f : 0.f, 0.f}, {kArrow, kTouch},
                [menu_ref, key, refresh, direction] {
                    if (!menu_ref) return;
                    StepGraphicsValue(*menu_ref, *key, direction);
                    refresh();
                });
            if (Text* arrow = step.label()) arrow->fontSize = 32.f;
        }
    }

    Ref<GameObject> panel_ref = &panel;
    // One closure serves both the Back button and the modal panel's close, so on_back runs
    // whichever way the player leaves. The panel is hidden before on_back is called.
    auto close = [panel_ref, on_back = std::move(on_back)] {
        if (panel_ref) panel_ref->SetActive(false);
        if (on_back) on_back();
    };
    MakeButton(scene, box, "GraphicsBackButton", "Back", {0.5f, 0.f}, {0.f, 16.f}, {240.f, 60.f}, close);
    panel.AddComponent<ModalPanel>().onClose = close;
    panel.SetActive(false);
    refresh();

    GraphicsPanel out;
    out.panel = &panel;
    out.menu = menu_ref;
    out.Open = [panel_ref, refresh] {
        if (panel_ref) panel_ref->SetActive(true);
        refresh();
    };
    return out;
}

}  // namespace ts
