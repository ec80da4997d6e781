#pragma once
// The drive kit's on-screen steering wheel: a Dial turned by dragging round its centre; released,
// it springs back to the centre. The pointer (mouse button 0, or the finger on the wheel, else the
// first finger) grabs it while pressed inside its rect.

#include <string>

#include "platform/ui/dial.h"

namespace ts {

class DriveSteeringWheel : public Dial {
  public:
    DriveSteeringWheel() {
        maxAngle = 240.f;
        returnSpeed = 600.f;
    }

    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
