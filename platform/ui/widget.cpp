/*
 * Answers the questions shared by all widgets, whether one is shown, usable, where it lies and how
 * opaque it is, by asking the canvas, groups and rect around its object. Nothing is cached here,
 * so each call looks the answer up again. Awake and OnDestroy tie the widget's lifetime to the UI
 * system.
 */
#include "platform/ui/widget.h"

#include <charconv>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts {

void Widget::Awake() {
    engine().System<UiSystem>();
}

void Widget::OnDestroy() {
    system().WidgetDestroyed(*this);
}

UiSystem& Widget::system() const {
    return engine().System<UiSystem>();
}

bool Widget::Visible() const {
    return !IsDestroying() && isActiveAndEnabled();
}

bool Widget::Interactable() const {
    if (!interactable || !Visible()) return false;
    // Visible does not look at the canvas, so a disabled one is checked here; a widget without a
    // canvas passes this test.
    if (Canvas* c = canvas(); c && !c->enabled()) return false;
    return CanvasGroup::InteractableAt(gameObject());
}

PixelRect Widget::ScreenRect() const {
    return UiRect::ScreenRectOf(gameObject());
}

UiRect* Widget::rect() const {
    return GetComponent<UiRect>();
}

Canvas* Widget::canvas() const {
    return Canvas::Of(gameObject());
}

float Widget::Alpha() const {
    return CanvasGroup::AlphaOf(gameObject());
}

std::string Widget::FormatNumber(float value) {
    char buffer[32];
    // Shortest float text is far below 32 characters, so the result needs no error check; `ptr`
    // marks its end, as no terminator is written.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Widget::Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace ts
