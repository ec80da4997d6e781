#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

namespace ts {

ToggleGroup* Toggle::GroupInForce() const {
    ToggleGroup* g = group.get();
    return g && g->isActiveAndEnabled() && !g->IsDestroying() && Visible() ? g : nullptr;
}

bool Toggle::Apply(bool on, bool notify) {
    bool before = is_on_;
    ToggleGroup* g = GroupInForce();
    if (g && before && !on && !g->allowSwitchOff && !g->AnyOtherOn(*this)) return false;
    is_on_ = on;
    // The others switch off (and say so) before this one reports that it is on.
    if (g && on) g->TurnOthersOff(*this, notify);
    if (notify && before != on) onValueChanged.Invoke(on);
    return true;
}

bool Toggle::SetIsOn(bool on) {
    return Interactable() && Apply(on, true);
}

bool Toggle::AssignIsOn(bool on) {
    return Apply(on, true);
}

bool Toggle::SetIsOnWithoutNotify(bool on) {
    return Apply(on, false);
}

}  // namespace ts
