#pragma once
// Swaps the driving-controls interface for the on-foot one when the player leaves the car.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CanvasActivator : public Component {
public:
    Ref<GameObject> DrivingCanvas;  // the vehicle package's controls interface
    Ref<GameObject> Charecter;      // the on-foot interface

    void CanvasActivatory();
};

}  // namespace ts
