#pragma once
// A loose follow camera: glides after the object tagged "Player" and turns back to face the world's
// forward axis, both at FollowIntensity per second. With no player in the scene it stays put.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CameraController : public Component {
  public:
    Ref<GameObject> Target;  // the player, looked up every frame
    float FollowIntensity = 3;

    void Update() override;
};

}  // namespace ts
