#pragma once
// A plain mouse orbit: holding the right mouse button turns the camera round the target about the
// target's up axis, and the wheel widens or narrows the main camera's view.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CamOrbit : public Component {
  public:
    float xSpeed = 4.f;  // degrees per unit of horizontal mouse movement
    Ref<GameObject> target;

    static constexpr float kMinFieldOfView = 35.f;
    static constexpr float kMaxFieldOfView = 100.f;
    static constexpr float kWheelSensitivity = 17.f;  // degrees of view per unit of wheel movement

    void FixedUpdate() override;
};

}  // namespace ts
