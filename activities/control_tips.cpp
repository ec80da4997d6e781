#include "activities/control_tips.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"

namespace ts {

namespace {

// The pop-up's layout (Notification::Create): the text starts this far under the box's top, and
// each line needs this much room (the interface font's line at 20 px, with some air).
constexpr float kTextTop = 56.f;
constexpr float kLineHeight = 26.f;
constexpr float kBoxBottom = 14.f;

void SetHeight(GameObject* object, float height) {
    UiRect* rect = object ? object->GetComponent<UiRect>() : nullptr;
    if (!rect) return;
    // Anchored at the top: the top edge stays, the bottom moves.
    rect->offsetMin.y = rect->offsetMax.y - height;
}

}  // namespace

std::string ActionKeyName(const Input& input, Action action) {
    const Binding& binding = input.binding(action);
    if (binding.key != KeyCode::None) return std::string(KeyLabel(binding.key));
    // "Pad A", never a bare "A" that reads as the key.
    if (binding.pad.bound()) return "Pad " + std::string(PadInputLabel(binding.pad));
    return {};
}

std::string TipControlText(const Input& input, const TipControl& control) {
    std::string keys;
    bool arrows = !control.actions.empty();
    for (Action action : control.actions) {
        const std::string name = ActionKeyName(input, action);
        if (!name.empty()) keys += (keys.empty() ? "" : " ") + name;
        arrows = arrows && input.SpareArrow(action) != KeyCode::None;
    }
    if (arrows) keys += keys.empty() ? "arrows" : " / arrows";
    return keys.empty() ? std::string() : keys + ": " + control.what;
}

std::string TipsTextFor(const Input& input, const TipsText& tips) {
    std::vector<std::string> lines = tips.lead;
    std::string line;
    for (const TipControl& control : tips.controls) {
        const std::string part = TipControlText(input, control);
        if (part.empty()) continue;
        if (!line.empty() && line.size() + 4 + part.size() > kTipLineChars) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : "    ") + part;
    }
    if (!line.empty()) lines.push_back(line);
    lines.insert(lines.end(), tips.tail.begin(), tips.tail.end());
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

void ControlTips::Awake() {
    Refresh();
}

void ControlTips::Update() {
    if (engine().input().bindings() != shown_) Refresh();
}

void ControlTips::Refresh() {
    shown_ = engine().input().bindings();
    if (!notice) return;
    notice->text = TipsTextFor(engine().input(), tips);
    // A tip on screen follows a rebinding at once.
    if (notice->textLabel) notice->textLabel->text = notice->text;
    // The box grows with the lines, so long key names never spill out of it.
    const auto lines = static_cast<float>(std::count(notice->text.begin(), notice->text.end(), '\n') + 1);
    const float text_height = std::max(80.f, lines * kLineHeight);
    if (notice->textLabel) SetHeight(&notice->textLabel->gameObject(), text_height);
    SetHeight(notice->panel.get(), kTextTop + text_height + kBoxBottom);
}

}  // namespace ts
