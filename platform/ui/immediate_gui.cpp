/*
 * Turns GUI calls into a list of draw commands, kept in call order, and answers button clicks from
 * the mouse state. PreUpdate must see the press before Button is asked about it, because a click
 * counts by where it began.
 */
#include "platform/ui/immediate_gui.h"

#include "platform/engine/engine.h"

namespace ts {

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {}

GuiStyle ImmediateGui::CenteredStyle() {
    GuiStyle style;
    style.alignment = TextAlignment::MiddleCenter;
    return style;
}

void ImmediateGui::PreUpdate() {
    const Input& in = engine_.input();
    // The start point outlives the release frame, since Button still needs it there, and is
    // dropped in the next frame without a press.
    if (in.GetMouseButtonDown(0))
        press_start_ = in.mousePosition();
    else if (!in.GetMouseButton(0) && !in.GetMouseButtonUp(0))
        press_start_.reset();
}

void ImmediateGui::Render() {
    commands_.clear();
}

void ImmediateGui::Label(const PixelRect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = commands_.emplace_back();
    c.kind = GuiCommandKind::Label;
    c.rect = rect;
    c.text = text;
    c.style = style;
}

void ImmediateGui::Box(const PixelRect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand& c = commands_.emplace_back();
    c.kind = GuiCommandKind::Box;
    c.rect = rect;
    c.text = text;
    c.style = style;
}

bool ImmediateGui::Button(const PixelRect& rect, std::string_view text, const GuiStyle& style) {
    const Input& in = engine_.input();
    glm::vec2 p = in.mousePosition();
    // Both ends of the click are tested against this frame's rect, so a button that moves during a
    // press may miss it. Dragging off and back on still counts.
    bool began_here = press_start_ && rect.Contains(*press_start_);
    GuiCommand& c = commands_.emplace_back();
    c.kind = GuiCommandKind::Button;
    c.rect = rect;
    c.text = text;
    c.style = style;
    c.hovered = rect.Contains(p);
    c.held = began_here && in.GetMouseButton(0);
    return began_here && in.GetMouseButtonUp(0) && c.hovered;
}

void ImmediateGui::Texture(const PixelRect& rect, std::string_view name, glm::vec4 color) {
    GuiCommand& c = commands_.emplace_back();
    c.kind = GuiCommandKind::Texture;
    c.rect = rect;
    c.texture = name;
    c.tint = color;
}

}  // namespace ts
