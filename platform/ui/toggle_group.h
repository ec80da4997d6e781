#pragma once
// Makes toggles exclusive: at most one of the toggles that name this group is on (exactly one
// once any is on, unless allowSwitchOff).

#include <vector>

#include "platform/engine/component.h"

namespace ts {

class Toggle;

class ToggleGroup : public Component {
  public:
    // False: the toggle that is on cannot be switched off by itself, only by turning another on.
    bool allowSwitchOff = false;

    // The group's visible toggles, in creation order.
    std::vector<Toggle*> Members() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;

  private:
    friend class Toggle;
    bool AnyOtherOn(const Toggle& except) const;
    void TurnOthersOff(Toggle& keep, bool notify);
};

}  // namespace ts
