#pragma once
// The control-scheme menu: its buttons store the chosen scheme ("ControlType": 0 steering wheel,
// 1 arrow buttons, 3 tilt), which the next driving scene reads, and hide menu objects.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class ControllSelection : public Component {
  public:
    void SelectControl(int id);
    void SetFalse(GameObject* target);
};

}  // namespace ts
