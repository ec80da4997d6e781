/*
 * Finds its members afresh on each call by scanning the scene's widgets for visible toggles that
 * name this group, so there is no member list to keep in step. Toggle::Apply drives the
 * exclusivity through AnyOtherOn and TurnOthersOff.
 */
#include "platform/ui/toggle_group.h"

#include "platform/engine/scene.h"
#include "platform/ui/toggle.h"

namespace ts {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (Widget* w : scene().Tracked<Widget>())
        if (w->kind() == WidgetKind::Toggle && w->Visible()) {
            auto* t = static_cast<Toggle*>(w);
            if (t->group.get() == this) out.push_back(t);
        }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Members())
        if (t->isOn()) return true;
    return false;
}

bool ToggleGroup::AnyOtherOn(const Toggle& except) const {
    for (Toggle* t : Members())
        if (t != &except && t->isOn()) return true;
    return false;
}

void ToggleGroup::TurnOthersOff(Toggle& keep, bool notify) {
    for (Toggle* t : Members()) {
        if (t == &keep || !t->is_on_) continue;
        // Written directly so the group's rule is not run again through Toggle::Apply, and before
        // the event so listeners read the new state.
        t->is_on_ = false;
        if (notify) t->onValueChanged.Invoke(false);
    }
}

}  // namespace ts
