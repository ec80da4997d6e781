#pragma once
// The player at the wheel: the "Vertical" axis is the pedals (up throttle, down brake), "Horizontal"
// the steering, Space the handbrake, E or Left Shift a gear up and Q or Left Ctrl a gear down. The
// gamepad's stick and the on-screen pedals and wheels feed the same axes, so this one driver serves
// keyboard, gamepad and touch.

#include <string>

#include "kits/driver/drive_intent.h"

namespace ts {

class PlayerDriver : public Driver {
  public:
    DriveIntent Intent() const override;
    std::string Describe() const override;
};

}  // namespace ts
