#pragma once
// Driving tips that name the player's controls as they are bound now (platform/input/control_bindings.h):
// the text is made from the bindings in use, and made again when they change, so a rebinding shows
// in the next tip. Every tip that names a control goes through ActionKeyName.

#include <string>
#include <vector>

#include "kits/notify/notification.h"
#include "platform/engine/component.h"
#include "platform/input/control_bindings.h"

namespace ts {

class Input;

// Actions named together by their keys, then what they do: {{Throttle, Brake}, "gas, brake"}.
struct TipControl {
    std::vector<Action> actions;
    std::string what;
};

// What a tip says: lines before the controls, the controls, lines after them.
struct TipsText {
    std::vector<std::string> lead;
    std::vector<TipControl> controls;
    std::vector<std::string> tail;
};

// The controls share lines up to this many characters (the tip box holds about 50 of them); a line
// holds at least one control, and lead and tail lines are kept as written.
inline constexpr size_t kTipLineChars = 48;

// The key that does `action` now, as the player reads it ("W", "Left shift"); its gamepad input
// when it has no key ("Pad RB"); empty when neither is bound.
std::string ActionKeyName(const Input& input, Action action);
// "W S / arrows: gas, brake": the actions' keys ("/ arrows" while the arrow keys drive all of them
// too), then what they do; empty when none of them is bound.
std::string TipControlText(const Input& input, const TipControl& control);
// The whole text, one line per row ('\n' between them).
std::string TipsTextFor(const Input& input, const TipsText& tips);

// On a Notification's object: keeps its text (and its box's height) to the controls in use.
class ControlTips : public Component {
  public:
    Ref<Notification> notice;
    TipsText tips;

    void Awake() override;
    void Update() override;

  private:
    void Refresh();
    Bindings shown_{};
};

}  // namespace ts
