#pragma once
// The trailer's pick-up area: when the player's car arrives it switches to the job's own camera
// and locks it, shows the delivery checkpoints and removes the guide arrow for good; when the car
// leaves it goes back to the first camera and unlocks. The checkpoints stay shown.

#include <string>

#include "kits/parking/camera_switcher.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class TrailerCamera : public Component {
  public:
    Ref<CameraSwitcher> manager;  // found in the scene at start
    int cameraIndex = 1;
    Ref<GameObject> helpArrow;
    Ref<GameObject> checkPoints;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    std::string Describe() const override;
};

}  // namespace ts
