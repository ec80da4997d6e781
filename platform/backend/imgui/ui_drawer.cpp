/*
 * Records the interface into an ImGui context of its own and sends it to OpenGL. The engine's
 * Render phase reaches RecordWidgets through UiDrawRecorder, which opens an ImGui frame and leaves
 * it open; Draw later adds the immediate commands, ends the frame and renders it. frame_open_
 * links the two, so either can run without the other. The methods that record and draw put back
 * the ImGui context that was current before them.
 */
#include "platform/backend/imgui/ui_drawer.h"

#include <algorithm>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"

namespace ts {

// Joins the engine's Render phase after every system that adds immediate commands there (the
// NoticeBoard at 1000), so the widgets are recorded while their scene is alive.
class UiDrawRecorder : public EngineSystem {
  public:
    explicit UiDrawRecorder(Engine&) {}
    int Order() const override { return 2000; }
    void Render() override {
        if (drawer) drawer->RecordWidgets();
    }
    UiDrawer* drawer = nullptr;
};

UiDrawer::UiDrawer(Engine& engine) : engine_(engine) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The fonts have to be in the atlas before CreateDeviceObjects builds and uploads it, and the
    // log line below needs the built size.
    fonts_.Load(*io.Fonts);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    Log::Info(Str("interface font: ", fonts_.faceName(), " (atlas ", io.Fonts->TexWidth, "x",
                  io.Fonts->TexHeight, ")"));
    // The atlas lives on the GPU from here on.
    io.Fonts->ClearTexData();
    painter_.SetTextureLookup([this](std::string_view name) { return TextureByName(name); });
    recorder_ = &engine_.System<UiDrawRecorder>();
    recorder_->drawer = this;
    if (previous) ImGui::SetCurrentContext(previous);
}

UiDrawer::~UiDrawer() {
    // Detaches the recorder, so a later Render phase does not call into a destroyed drawer.
    if (recorder_) recorder_->drawer = nullptr;
    // EndFrame and the backend's shutdown act on the current context, and the backend keeps its
    // state there, so both come before DestroyContext.
    ImGui::SetCurrentContext(context_);
    if (frame_open_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

// Tries an ordinary texture first, then a render texture of the same name. With no lookup set, no
// such resource or a GL name of 0, the result is an empty reference.
UiPainter::TextureRef UiDrawer::TextureByName(std::string_view name) const {
    if (!gl_lookup_) return {};
    const Resources& resources = engine_.resources();
    std::shared_ptr<Texture> texture = resources.Load<Texture>(name);
    if (!texture) texture = resources.Load<RenderTexture>(name);
    if (!texture) return {};
    GlTextureRef gl = gl_lookup_(*texture);
    if (gl.name == 0) return {};
    return {reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gl.name)), gl.bottomRowFirst};
}

void UiDrawer::BeginUiFrame() {
    ImGui::SetCurrentContext(context_);
    if (frame_open_) ImGui::EndFrame();  // a frame recorded but never drawn
    ImGuiIO& io = ImGui::GetIO();
    const Screen& screen = engine_.screen();
    // The UI is laid out in drawable pixels, so ImGui works in pixels too.
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(screen.width, 0)), static_cast<float>(std::max(screen.height, 0)));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    float dt = engine_.time().unscaledDeltaTime;
    // ImGui asserts that the time step is positive, so a frame with no elapsed time counts as 1/60
    // s.
    io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    frame_open_ = true;
    // If Draw has to open the frame itself, this 0 makes it paint the commands in their plain
    // order.
    system_commands_ = 0;
}

void UiDrawer::RecordWidgets() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    BeginUiFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Counted after BeginUiFrame, which would otherwise reset the number to 0.
    if (auto* gui = engine_.FindSystem<ImmediateGui>()) system_commands_ = gui->commands().size();

    if (auto* ui = engine_.FindSystem<UiSystem>()) {
        UiPaintState state;
        state.hovered = ui->hovered();
        state.pressed = ui->pressed();
        state.navigationFocus = ui->navigationFocus();
        state.focusedField = ui->focusedField();
        state.openDropdown = ui->openDropdown();
        state.pointer = engine_.input().mousePosition();
        state.time = engine_.time().realtimeSinceStartup;
        const UiDrawItem* open_item = nullptr;
        const UiDrawItem* focus_item = nullptr;
        // The open drop-down and the focused widget are remembered here and painted after the
        // loop, so widgets later in the list cannot cover them. One that is absent from the draw
        // list gets no open list or outline.
        for (const UiDrawItem& item : ui->drawList()) {
            painter_.PaintWidget(list, item, state);
            if (item.widget == state.openDropdown) open_item = &item;
            if (item.widget == state.navigationFocus) focus_item = &item;
        }
        if (focus_item)
            painter_.PaintFocusOutline(list, focus_item->rect,
                                       focus_item->canvas ? focus_item->canvas->scaleFactor() : 1.f);
        if (open_item) painter_.PaintOpenList(list, *state.openDropdown, open_item->alpha, state);
    }
    if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

void UiDrawer::Draw() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // Without a Render phase since the last Draw there is no open frame, but the immediate
    // commands still need one.
    if (!frame_open_) BeginUiFrame();
    ImGui::SetCurrentContext(context_);
    // ImGui draws the foreground list over the background list, which holds the widgets.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    if (auto* gui = engine_.FindSystem<ImmediateGui>()) {
        const std::vector<GuiCommand>& commands = gui->commands();
        // With five commands, the first two from systems, the painting order is 2, 3, 4, 0, 1,
        // which leaves the system ones on top. The min keeps the split inside a list that has
        // become shorter.
        size_t split = std::min(system_commands_, commands.size());
        for (size_t i = split; i < commands.size(); ++i) painter_.PaintCommand(list, commands[i]);
        for (size_t i = 0; i < split; ++i) painter_.PaintCommand(list, commands[i]);
    }
    ImGui::Render();
    frame_open_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

}  // namespace ts
