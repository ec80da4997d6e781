#pragma once
// The chase camera's rig: it glides after the car (position and rotation each physics step) and
// looks backwards while the car reverses or the player holds B. The camera is a child of the rig.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

class SmartCameraController : public Component {
  public:
    Ref<GameObject> Car;            // the object tagged "Player" when unset
    float PositionLerpTime = 0.8f;  // share of the distance closed per second
    float RotationLerpTime = 0.8f;
    Ref<SmartCarController> controller;  // taken from Car when unset
    bool IsReversed = false;

    void Update() override;
    void FixedUpdate() override;
};

}  // namespace ts
