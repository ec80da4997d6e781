#pragma once
// Paints widgets and immediate-mode commands into an ImGui draw list. It only draws: the UI model
// has already decided what is hovered, pressed, focused and open, and the painter shows it.
//
// Looks: a selectable's own Image is its background, lightened while hovered or keyboard-focused
// and darkened while pressed; a disabled one is dimmed. Widgets that need parts of their own
// (slider track and handle, toggle box and check, drop-down caption and arrow, input-field text and
// caret) draw them inside their rect, in the theme below.

#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include <imgui.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/pixel_rect.h"
#include "platform/ui/text.h"

namespace ts {

class Dropdown;
class InputField;
class Slider;
class Toggle;
class UiFonts;
class Widget;
struct GuiCommand;
struct UiDrawItem;

struct UiTheme {
    glm::vec4 accent{0.93f, 0.36f, 0.12f, 1.f};
    glm::vec4 field{0.10f, 0.11f, 0.14f, 0.96f};
    glm::vec4 fieldBorder{1.f, 1.f, 1.f, 0.16f};
    glm::vec4 text{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 placeholder{0.62f, 0.64f, 0.70f, 1.f};
    glm::vec4 track{0.17f, 0.18f, 0.22f, 1.f};
    glm::vec4 handle{0.97f, 0.97f, 0.97f, 1.f};
    glm::vec4 list{0.08f, 0.09f, 0.11f, 0.98f};
    glm::vec4 focusOutline{1.f, 0.86f, 0.55f, 1.f};
    float hoverLighten = 0.18f;
    float pressedDarken = 0.75f;
    float disabledDim = 0.5f;
};

// What the UI model says about the pointer and the keyboard this frame.
struct UiPaintState {
    const Widget* hovered = nullptr;
    const Widget* pressed = nullptr;
    const Widget* navigationFocus = nullptr;
    const InputField* focusedField = nullptr;
    const Dropdown* openDropdown = nullptr;
    glm::vec2 pointer{-1.f, -1.f};
    double time = 0.0;  // seconds, for the caret's blink
};

class UiPainter {
  public:
    // A texture by resource name for ImGui (a null id: not available, the image is drawn as a
    // plain colour instead). `flipV`: the texture's top row sits at v = 1.
    struct TextureRef {
        ImTextureID id = nullptr;
        bool flipV = false;
    };
    using TextureLookup = std::function<TextureRef(std::string_view name)>;

    UiTheme theme;

    explicit UiPainter(const UiFonts& fonts) : fonts_(fonts) {}
    void SetTextureLookup(TextureLookup lookup) { lookup_ = std::move(lookup); }

    void PaintWidget(ImDrawList& list, const UiDrawItem& item, const UiPaintState& state) const;
    // The list of an open drop-down, over everything else.
    void PaintOpenList(ImDrawList& list, const Dropdown& dropdown, float alpha,
                       const UiPaintState& state) const;
    // The keyboard/gamepad focus highlight.
    void PaintFocusOutline(ImDrawList& list, const PixelRect& rect, float scale) const;
    void PaintCommand(ImDrawList& list, const GuiCommand& command) const;

    // Text laid out in a rect: wrapped at its width (unless `wrap` is false), each line placed by
    // the alignment, invalid UTF-8 shown as U+FFFD. `size` is in screen pixels.
    void PaintText(ImDrawList& list, std::string_view utf8, const PixelRect& rect, float size,
                   TextAlignment alignment, glm::vec4 color, bool bold, bool wrap = true) const;
    // The block PaintText would draw for the text in a rect `width` screen pixels wide: its widest
    // line and its height (lines × size).
    glm::vec2 MeasureText(std::string_view utf8, float width, float size, bool bold, bool wrap = true) const;

  private:
    struct TextLine {
        const char* b;
        const char* e;  // trailing blanks left out
    };
    static void BreakLines(const std::string& text, ImFont* font, float width, float size, bool wrap,
                           std::vector<TextLine>& lines);
    void PaintImage(ImDrawList& list, const UiDrawItem& item, const UiPaintState& state) const;
    void PaintButtonFallback(ImDrawList& list, const UiDrawItem& item, const UiPaintState& state) const;
    void PaintSlider(ImDrawList& list, const Slider& slider, const UiDrawItem& item,
                     const UiPaintState& state) const;
    void PaintToggle(ImDrawList& list, const Toggle& toggle, const UiDrawItem& item,
                     const UiPaintState& state) const;
    void PaintDropdown(ImDrawList& list, const Dropdown& dropdown, const UiDrawItem& item,
                       const UiPaintState& state) const;
    void PaintInputField(ImDrawList& list, const InputField& field, const UiDrawItem& item,
                         const UiPaintState& state) const;
    glm::vec4 Tinted(glm::vec4 color, const Widget* selectable, const UiPaintState& state) const;

    const UiFonts& fonts_;
    TextureLookup lookup_;
};

}  // namespace ts
