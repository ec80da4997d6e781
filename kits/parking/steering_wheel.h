#pragma once
// The car-parking kit's on-screen steering wheel: a Dial the player turns by dragging round its
// centre; let go, it springs back to the centre.
//
// The mouse (button 0) grabs it when pressed inside its rect. Tests and other input code may drive
// it with Grab/DragTo/Release in screen pixels.

#include <string>

#include "platform/ui/dial.h"

namespace ts {

class SteeringWheel : public Dial {
  public:
    // Also hands value() to the engine's "Horizontal" axis as an on-screen control, so code that
    // steers from the axis follows the wheel too.
    bool feedHorizontalAxis = true;

    void Update() override;
    std::string Describe() const override;

  private:
    bool pointer_grab_ = false;  // held by the pointer, so its release lets go
    float fed_ = 0.f;            // the axis value last fed
};

}  // namespace ts
