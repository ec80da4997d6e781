// Painting a menu-sized interface (buttons with labels, a slider, a toggle, an input field) into
// ImGui's draw list, against the bare draw-list calls that put the same rects and texts there.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "platform/backend/imgui/ui_fonts.h"
#include "platform/backend/imgui/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts {
namespace {

// Both benchmarks walk one and the same list of draw items. Fixture boots an engine on the
// BuildMenu scene and runs a single frame, then sets up a windowless ImGui context with its fonts,
// all before timing starts. BM_PaintWidgets sends each item through UiPainter, while
// BM_BareDrawList turns each into one raw draw-list call. The engine is not stepped again inside
// the loops, so every iteration paints the same items.
constexpr int kButtons = 40;

GameObject& Box(Scene& scene, Transform& parent, const std::string& name, float x, float y, float w,
                float h) {
    GameObject& go = scene.CreateObject(name, &parent);
    // Both anchors sit on the same corner, so w and h set the size outright, and y is negated so
    // that callers can count downwards.
    go.AddComponent<UiRect>().SetAnchoredRect({0.f, 1.f}, {0.f, 1.f}, {x, -y}, {w, h});
    return go;
}

void BuildMenu(Scene& scene) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = scene.CreateObject("Panel", &root.transform());
    panel.AddComponent<UiRect>();
    panel.AddComponent<Image>().color = {0.08f, 0.09f, 0.12f, 1.f};
    for (int i = 0; i < kButtons; ++i) {
        // Buttons fill rows of four: button 5 lands at x = 20 + 1 * 310 = 330, y = 20 + 1 * 68 =
        // 88. The tenth row ends at 632 + 56 = 688, just above the slider at 690.
        GameObject& b = Box(scene, root.transform(), "Button" + std::to_string(i), 20.f + (i % 4) * 310.f,
                            20.f + (i / 4) * 68.f, 290.f, 56.f);
        b.AddComponent<Image>().color = {0.93f, 0.36f, 0.12f, 1.f};
        b.AddComponent<Button>();
        GameObject& label = scene.CreateObject("Text", &b.transform());
        Text& t = label.AddComponent<Text>();
        t.text = "Upgrade " + std::to_string(i) + " - 12000 $";
        t.fontSize = 22.f;
        t.alignment = TextAlignment::MiddleCenter;
    }
    Box(scene, root.transform(), "Slider", 20.f, 690.f, 300.f, 20.f).AddComponent<Slider>().SetValue(0.4f);
    Box(scene, root.transform(), "Toggle", 340.f, 690.f, 24.f, 24.f).AddComponent<Toggle>().SetIsOn(true);
    Box(scene, root.transform(), "Plate", 400.f, 680.f, 300.f, 36.f)
        .AddComponent<InputField>()
        .SetText("ZNK 42");
}

struct Fixture {
    Fixture() {
        engine.scenes().Register({"Menu", BuildMenu});
        engine.Boot("Menu");
        engine.Frame(1.f / 60.f);
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps ImGui from reading or writing a settings file during the run.
        io.IniFilename = nullptr;
        // No platform backend feeds ImGui here, so the display size and frame time that NewFrame
        // relies on are set by hand.
        io.DisplaySize = {1280.f, 720.f};
        io.DeltaTime = 1.f / 60.f;
        fonts.Load(*io.Fonts);
        io.Fonts->Build();
    }
    // This body runs before the members are destroyed, so the context goes while the fonts and the
    // engine still exist.
    ~Fixture() { ImGui::DestroyContext(context); }
    Engine engine;
    ImGuiContext* context = nullptr;
    UiFonts fonts;
};

void BM_PaintWidgets(benchmark::State& state) {
    Fixture f;
    UiPainter painter(f.fonts);
    UiSystem& ui = f.engine.System<UiSystem>();
    const std::vector<UiDrawItem>& items = ui.drawList();
    UiPaintState paint;
    for (auto _ : state) {
        // NewFrame and EndFrame are timed in both benchmarks, so their cost cancels out in the
        // comparison. The background list starts empty each frame, which stops vertices piling up
        // over iterations.
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        for (const UiDrawItem& item : items) painter.PaintWidget(list, item, paint);
        benchmark::DoNotOptimize(list.VtxBuffer.Data);
        ImGui::EndFrame();
    }
    state.counters["widgets"] = static_cast<double>(items.size());
}
BENCHMARK(BM_PaintWidgets);

// The same rects and texts with no layout, wrapping, tinting or UTF-8 checks.
void BM_BareDrawList(benchmark::State& state) {
    Fixture f;
    const std::vector<UiDrawItem>& items = f.engine.System<UiSystem>().drawList();
    ImFont* font = f.fonts.Pick(22.f, false);
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        for (const UiDrawItem& item : items) {
            const PixelRect& r = item.rect;
            // The kind check is what makes the cast to Text valid. Everything else becomes one
            // rounded rect in the button colour: 0.93, 0.36 and 0.12 times 255 round to 237, 92
            // and 31.
            if (item.widget->kind() == WidgetKind::Text)
                list.AddText(font, 22.f, {r.x, r.y}, IM_COL32_WHITE,
                             static_cast<const Text*>(item.widget)->text.c_str());
            else
                list.AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()}, IM_COL32(237, 92, 31, 255), 6.f);
        }
        benchmark::DoNotOptimize(list.VtxBuffer.Data);
        ImGui::EndFrame();
    }
}
BENCHMARK(BM_BareDrawList);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
