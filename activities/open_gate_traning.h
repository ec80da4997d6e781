#pragma once
// The driving school's gate: its button opens it, and nothing closes it again.

#include <string>

#include "activities/door_animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class OpenGateTraning : public Component {
  public:
    Ref<GameObject> OpenDoorAnimator;
    Ref<DoorAnimator> anim;  // taken at start

    // Bound to the gate button.
    void Kutta();

    void Start() override;
};

}  // namespace ts
