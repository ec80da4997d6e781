#pragma once
// Draws the engine's interface over the frame with Dear ImGui's draw lists: every shown widget of
// the active and persistent scenes (canvases by sorting order, widgets in hierarchy order), an
// open drop-down's list over them, the keyboard focus highlight, then the frame's ImmediateGui
// commands from OnGui, and the engine-wide overlays (the NoticeBoard's save messages) on top.
//
// ImGui only draws: it is never given an input event, so it cannot take a click or a key the game
// needs. The UI model (UiSystem) has already handled the frame's input.
//
// The widgets are recorded during the frame's Render phase, while their scene still exists (a
// scene load at the end of the frame frees it); the immediate commands are complete only after
// the frame, so Draw(), called after engine.Frame(), adds them and sends everything to the GPU.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/backend/imgui/ui_fonts.h"
#include "platform/backend/imgui/ui_painter.h"

struct ImGuiContext;

namespace ts {

class Engine;
class Texture;
class UiDrawRecorder;

class UiDrawer {
  public:
    // How the GL renderer holds a render-model texture.
    struct GlTextureRef {
        uint32_t name = 0;  // 0: not on the GPU; the image is drawn as a plain colour
        // Where the picture's bottom row sits: the GL renderer stores every texture (uploaded
        // pixels and render targets alike) with its bottom row at t = 0.
        bool bottomRowFirst = false;
    };
    // Asked while recording the frame, so the name must stay valid until Draw() returns.
    using GlTextureLookup = std::function<GlTextureRef(const Texture&)>;

    // Needs the window's GL context current; loads the fonts and makes ImGui's GL objects.
    explicit UiDrawer(Engine& engine);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    void SetTextureLookup(GlTextureLookup lookup) { gl_lookup_ = std::move(lookup); }

    // After engine.Frame(): draws the interface into the bound framebuffer at the screen's size.
    void Draw();

    const UiFonts& fonts() const { return fonts_; }
    UiPainter& painter() { return painter_; }

  private:
    friend class UiDrawRecorder;
    void BeginUiFrame();
    void RecordWidgets();
    UiPainter::TextureRef TextureByName(std::string_view name) const;

    Engine& engine_;
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
    UiPainter painter_{fonts_};
    GlTextureLookup gl_lookup_;
    UiDrawRecorder* recorder_ = nullptr;
    bool frame_open_ = false;
    // ImmediateGui commands added by engine systems in the Render phase (the notices) before the
    // components' OnGui pass appended theirs.
    size_t system_commands_ = 0;
};

}  // namespace ts
