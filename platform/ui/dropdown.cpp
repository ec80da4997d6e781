/*
 * Keeps the chosen index of a drop-down and works out where its open list lies. Changes of choice
 * pass through Apply, which clamps the index and fires the event. Being open is not stored here:
 * UiSystem holds the one open drop-down, and expanded() compares it with this. Layout recomputes
 * the list from the current screen rect, so drawing queries, hit tests and scrolling agree on the
 * same rows.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"

namespace ts {

// Clamps on reading because `options` is public and may shrink after a choice: a stored 4 reads as
// 2 with three options, and as 4 again once there are five.
int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

std::string Dropdown::captionText() const {
    return options.empty() ? std::string() : options[value()];
}

void Dropdown::Apply(int index, bool notify) {
    int last = static_cast<int>(options.size()) - 1;
    if (index < 0 || index > last) {
        int clamped = last < 0 ? 0 : std::clamp(index, 0, last);
        Log::Warn(Str("drop-down '", gameObject().name(), "': option ", index,
                      last < 0 ? " chosen but there are no options" : " is out of range", "; using ",
                      clamped));
        index = clamped;
    }
    // Compares the indices as read, not as stored: with 4 stored and three options, choosing 2
    // changes nothing visible and fires nothing.
    int before = value();
    value_ = index;
    if (notify && value() != before) onValueChanged.Invoke(value());
}

bool Dropdown::SetValue(int index) {
    if (!Interactable()) return false;
    Apply(index, true);
    return true;
}

void Dropdown::AssignValue(int index) {
    Apply(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Apply(index, false);
}

bool Dropdown::expanded() const {
    return system().openDropdown() == this;
}

bool Dropdown::Open() {
    if (!Interactable()) return false;
    first_visible_ = value();
    system().SetOpenDropdown(this);
    return true;
}

void Dropdown::Close() {
    if (expanded()) system().SetOpenDropdown(nullptr);
}

Dropdown::ListLayout Dropdown::Layout() const {
    ListLayout l;
    PixelRect own = ScreenRect();
    int n = static_cast<int>(options.size());
    if (n == 0 || !(own.height > 0.f)) return l;
    float screen_h = static_cast<float>(engine().screen().height);
    float h = own.height;
    float total = h * static_cast<float>(n);
    float top;
    // Below first, then above, else wherever it fits on the screen, even over the widget. On a 720
    // high screen, a 40 high widget at y 300 with 10 options needs 400: 740 is too low and -100
    // too high, so the list starts at 720 - 400 = 320.
    if (own.yMax() + total <= screen_h) {
        l.visible = n;
        top = own.yMax();
    } else if (own.y - total >= 0.f) {
        l.visible = n;
        top = own.y - total;
    } else {
        l.visible = std::clamp(static_cast<int>(std::floor(screen_h / h)), 1, n);
        top = std::max(0.f, std::min(own.yMax(), screen_h - h * static_cast<float>(l.visible)));
    }
    l.first = std::clamp(first_visible_, 0, n - l.visible);
    l.itemHeight = h;
    l.area = {own.x, top, own.width, h * static_cast<float>(l.visible)};
    return l;
}

std::optional<PixelRect> Dropdown::ItemRect(int index) const {
    if (!expanded()) return std::nullopt;
    ListLayout l = Layout();
    if (index < l.first || index >= l.first + l.visible) return std::nullopt;
    return PixelRect{l.area.x, l.area.y + l.itemHeight * static_cast<float>(index - l.first), l.area.width,
                     l.itemHeight};
}

PixelRect Dropdown::ListRect() const {
    return expanded() ? Layout().area : PixelRect{};
}

int Dropdown::ItemAt(glm::vec2 p) const {
    if (!expanded()) return -1;
    ListLayout l = Layout();
    if (!l.area.Contains(p)) return -1;
    // The clamp keeps a point on the list's bottom edge in the last row.
    int row = static_cast<int>((p.y - l.area.y) / l.itemHeight);
    return l.first + std::clamp(row, 0, l.visible - 1);
}

void Dropdown::Scroll(int items) {
    // Starts from the clamped first row. With 30 options, 18 visible and item 25 chosen, Open
    // stores 25 but the list shows from 12, so one step up gives 11 at once.
    ListLayout l = Layout();
    first_visible_ =
        std::clamp(l.first + items, 0, std::max(0, static_cast<int>(options.size()) - l.visible));
}

std::string Dropdown::Describe() const {
    if (options.empty()) return "choice=0 (no options)";
    return "choice=" + std::to_string(value()) + " " + Quoted(captionText());
}

}  // namespace ts
