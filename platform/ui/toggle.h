#pragma once
// An on/off switch. The player flips it with a click; toggles sharing a ToggleGroup are exclusive.

#include <string>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/widget.h"

namespace ts {

class ToggleGroup;

class Toggle : public Widget {
  public:
    // Optional: turning this toggle on turns the group's other toggles off. The group only acts
    // while it and this toggle are active and enabled.
    Ref<ToggleGroup> group;
    // Fires with the new state whenever it changes (except through the WithoutNotify setter).
    Event<bool> onValueChanged;

    bool isOn() const { return is_on_; }

    // As the player clicking it. False when not interactable, or when its group must keep one
    // toggle on and this is that one.
    bool SetIsOn(bool on);
    // Game code showing a state: fires onValueChanged on a change even when not interactable.
    // False when the group keeps it on.
    bool AssignIsOn(bool on);
    bool SetIsOnWithoutNotify(bool on);

    WidgetKind kind() const override { return WidgetKind::Toggle; }
    bool selectable() const override { return true; }
    std::string Describe() const override { return is_on_ ? "isOn=true" : "isOn=false"; }

  private:
    friend class ToggleGroup;
    ToggleGroup* GroupInForce() const;
    bool Apply(bool on, bool notify);

    bool is_on_ = false;
};

}  // namespace ts
