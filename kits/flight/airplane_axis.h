#pragma once
// The flight package's player control: while enabled it writes the AirplaneController on its
// object from the keys (W/S pitch, A/D roll, Q/E yaw, Left Shift / Left Control throttle up and
// down) or from an on-screen joystick (up/down pitch, left/right roll) when one is set and held.
// Disabled, it writes nothing and the controller keeps the last values.

#include <string>

#include "kits/joystick/joystick.h"
#include "platform/engine/component.h"

namespace ts {

class AirplaneController;

class AirplaneAxis : public Component {
  public:
    Ref<Joystick> joystick;
    float throttleRate = 0.5f;  // throttle change per second while its key is held

    void Start() override;
    void Update() override;

  private:
    AirplaneController* controller_ = nullptr;
};

}  // namespace ts
