#pragma once
// Lets the user interface switch the orbit camera's dragging on and off: a drag area turns it on
// while the player drags over it, and off again, so touches on buttons never turn the car.

#include "cameras/camera_move.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"

namespace ts {

class DragCamera : public Component {
  public:
    // May be left empty: then the orbit camera on the object named "Camera-4-Orbit" is used.
    Ref<CameraMove> cm;

    static constexpr const char* kOrbitCameraName = "Camera-4-Orbit";

    void Start() override;

    void EnableDrag(bool state);

  private:
    Sequence FindCamera();
};

}  // namespace ts
