#pragma once
// A job pick-up point: when the player's car reaches its trigger it offers the get-job button;
// pressing it opens the depot's door or gate and takes the button away.

#include <string>

#include "activities/door_animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class GetJob : public Component {
  public:
    Ref<GameObject> GetJobButton;
    Ref<GameObject> OpenDoorAnimator;  // the object whose animation moves the depot door or gate
    Ref<DoorAnimator> anim;            // taken at start

    // Bound to the get-job button; OpenGate serves depots whose way in is a gate.
    void OpenDoor();
    void OpenGate();
    void CloseDoor();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;
};

}  // namespace ts
