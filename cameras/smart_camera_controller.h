#pragma once
// The chase camera's rig: it glides after the car (position and rotation each physics step) and
// looks backwards while the car reverses or the player holds B: a half turn about the car's up
// axis on top of the followed heading, so it looks out of the car's rear on every heading. The
// camera is a child of the rig.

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
    // Farther than this from the car (m), the rig jumps to it: a car put back on the road.
    static constexpr float kJumpDistance = 40.f;

    void Update() override;
    void FixedUpdate() override;

  private:
    // The glide towards the car's orientation, before any half turn for reversing.
    glm::quat follow_{1.f, 0.f, 0.f, 0.f};
    bool following_ = false;
};

}  // namespace ts
