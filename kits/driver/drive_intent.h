#pragma once
// The seam between whoever drives a car and the car: a driver fills a DriveIntent, a car model reads
// it and nothing else of the controls. The player's keys, stick and touch pedals are one driver; a
// replay, a ghost or a test script is another, and any car model takes any of them.

#include "platform/engine/component.h"

namespace ts {

struct DriveIntent {
    float throttle = 0.f;   // 0..1
    float brake = 0.f;      // 0..1, the brake pedal (a model without brakes pushes backwards with it)
    float steer = 0.f;      // -1 full left .. 1 full right
    bool handbrake = false;
    bool gearUp = false;    // asked this frame
    bool gearDown = false;  // asked this frame
};

// A car's driver, on the car's object (or handed to the car model). The model asks for the intent
// when it needs it: each physics step for the pedals and the wheel, each frame for the gear presses.
class Driver : public Component {
  public:
    virtual DriveIntent Intent() const = 0;
};

}  // namespace ts
