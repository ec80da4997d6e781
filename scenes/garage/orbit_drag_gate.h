#pragma once
// Lets the garage's orbit camera turn only while the pointer works on the 3D view: a drag or a
// wheel turn over a panel moves the panel's slider, never the car.

#include "cameras/drag_camera.h"
#include "platform/engine/component.h"

namespace ts {

class OrbitDragGate : public Component {
  public:
    Ref<DragCamera> Drag;

    void Update() override;
};

}  // namespace ts
