#include "scenes/graphics_panel.h"

#include <memory>
#include <string_view>
#include <vector>

#include "kits/graphics_menu/graphics_menu.h"
#include "kits/graphics_menu/graphics_menu_keys.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using graphics_menu::MenuKey;

namespace {

constexpr float kTouch = 60.f;
constexpr int kRowsPerColumn = 7;
constexpr float kColumnWidth = 396.f;
constexpr float kColumnGap = 14.f;
constexpr float kRowPitch = 70.f;
constexpr float kFirstRowTop = 96.f;
constexpr glm::vec2 kBoxSize{1236.f, 690.f};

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
    return key;
}

struct Row {
    const MenuKey* key;
    Ref<Text> value;
};

}  // namespace

std::string ShownGraphicsValue(const GraphicsMenu& menu, const MenuKey& row) {
    const std::string stored = menu.Get(row.key);
    if (graphics_menu::IsMenuValue(row, stored)) return stored;
    if (row.firstRun) return std::string(*row.firstRun);
    return "\u2014";
}

void StepGraphicsValue(GraphicsMenu& menu, const MenuKey& row) {
    // Next steps from what is stored; an unset or unknown value would start over at the first one
    // instead of following the first-run value the row shows.
    if (!graphics_menu::IsMenuValue(row, menu.Get(row.key)) && row.firstRun) menu.Set(row.key, *row.firstRun);
    menu.Next(row.key);
}

GraphicsPanel BuildGraphicsPanel(Scene& scene, GameObject& canvas, std::function<void()> on_back) {
    GameObject& host = scene.CreateObject("GraphicsMenu", &canvas.transform());
    GraphicsMenu& menu = host.AddComponent<GraphicsMenu>();
    Ref<GraphicsMenu> menu_ref = &menu;

    GameObject& panel = MakePanel(scene, host, "GraphicsPanel", {0.f, 0.f, 0.f, 0.55f});
    GameObject& box = scene.CreateObject("GraphicsBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, kBoxSize);
    box.AddComponent<Image>().color = {0.09f, 0.10f, 0.13f, 0.97f};
    MakeLabel(scene, box, "GraphicsTitle", "GRAPHICS", 34.f, {0.5f, 1.f}, {0.f, -20.f}, {600.f, 54.f}).bold =
        true;

    auto rows = std::make_shared<std::vector<Row>>();
    auto refresh = [rows, menu_ref] {
        if (!menu_ref) return;
        for (Row& r : *rows)
            if (r.value) r.value->text = ShownGraphicsValue(*menu_ref, *r.key);
    };
    const float left = (kBoxSize.x - 3.f * kColumnWidth - 2.f * kColumnGap) * 0.5f;
    const std::vector<MenuKey>& keys = graphics_menu::MenuKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const MenuKey* key = &keys[i];
        const std::string name(key->key);
        const float x = left + static_cast<float>(i / kRowsPerColumn) * (kColumnWidth + kColumnGap);
        const float y = kFirstRowTop + static_cast<float>(i % kRowsPerColumn) * kRowPitch;
        Image& strip = MakeImage(scene, box, "Graphics" + name + "Row", "", {0.f, 1.f}, {x, -y},
                                 {kColumnWidth, kTouch}, {0.15f, 0.16f, 0.20f, 1.f});
        GameObject& row = strip.gameObject();
        MakeLabel(scene, row, "Graphics" + name + "Caption", std::string(Caption(key->key)), 20.f,
                  {0.f, 0.5f}, {14.f, 0.f}, {190.f, kTouch}, TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
        Text& value = MakeLabel(scene, row, "Graphics" + name + "Value", "", 20.f, {1.f, 0.5f},
                                {-kTouch - 10.f, 0.f}, {150.f, kTouch}, TextAlignment::MiddleRight);
        value.bold = true;
        rows->push_back({key, &value});
        Button& next = MakeButton(scene, row, "Graphics" + name + "Next", "\u203a", {1.f, 0.5f}, {0.f, 0.f},
                                  {kTouch, kTouch}, [menu_ref, key, refresh] {
                                      if (!menu_ref) return;
                                      StepGraphicsValue(*menu_ref, *key);
                                      refresh();
                                  });
        if (Text* arrow = next.label()) arrow->fontSize = 34.f;
    }

    Ref<GameObject> panel_ref = &panel;
    MakeButton(scene, box, "GraphicsBackButton", "Back", {0.5f, 0.f}, {0.f, 18.f}, {240.f, 64.f},
               [panel_ref, on_back = std::move(on_back)] {
                   if (panel_ref) panel_ref->SetActive(false);
                   if (on_back) on_back();
               });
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
