#pragma once
// The immediate-mode pass: components draw with it from OnGui, every frame anew. Calls are
// recorded as draw commands for the backend (headless, they are recorded and dropped). Rects are
// screen pixels, origin top left. The list is cleared at the start of each frame's Render and
// filled by the OnGui pass that follows; it stays readable until the next frame's Render.
//
// Components that use it should make it in Awake (engine.System<ImmediateGui>()), so it already
// watches the pointer in the frame of their first click.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/engine_system.h"
#include "platform/ui/pixel_rect.h"
#include "platform/ui/text.h"

namespace ts {

class Engine;

struct GuiStyle {
    float fontSize = 14.f;                      // screen pixels
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};        // text
    glm::vec4 background{0.f, 0.f, 0.f, 0.7f};  // Box and Button
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
};

enum class GuiCommandKind { Label, Box, Button, Texture };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    PixelRect rect;
    std::string text;     // Label, Box, Button
    std::string texture;  // Texture: a resource name
    GuiStyle style;
    glm::vec4 tint{1.f, 1.f, 1.f, 1.f};  // Texture
    bool hovered = false;                // Button
    bool held = false;                   // Button: pressed on it and still down
};

class ImmediateGui : public EngineSystem {
  public:
    explicit ImmediateGui(Engine& engine);

    void Label(const PixelRect& rect, std::string_view text, const GuiStyle& style = {});
    void Box(const PixelRect& rect, std::string_view text = {}, const GuiStyle& style = CenteredStyle());
    // True in the frame the pointer is released over the button after being pressed on it.
    bool Button(const PixelRect& rect, std::string_view text, const GuiStyle& style = CenteredStyle());
    void Texture(const PixelRect& rect, std::string_view name, glm::vec4 color = {1.f, 1.f, 1.f, 1.f});

    const std::vector<GuiCommand>& commands() const { return commands_; }

    static GuiStyle CenteredStyle();

    // First in Render, so the commands of the frame's other systems survive the clear.
    int Order() const override { return -1000; }
    void PreUpdate() override;
    void Render() override;

  private:
    Engine& engine_;
    std::vector<GuiCommand> commands_;
    std::optional<glm::vec2> press_start_;
};

}  // namespace ts
