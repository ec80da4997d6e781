#pragma once
// The player at the wheel, through the player's controls (platform/input/control_bindings.h): the
// "Vertical" axis is the pedals (up throttle, down brake), "Horizontal" the steering, both following
// the bound keys and gamepad inputs, and the handbrake and gear shifts are their actions. The
// on-screen pedals and wheels feed the same axes, so this one driver serves keyboard, gamepad and
// touch.

#include <string>

#include "kits/driver/drive_intent.h"

namespace ts {

class PlayerDriver : public Driver {
  public:
    DriveIntent Intent() const override;
    std::string Describe() const override;
};

}  // namespace ts
