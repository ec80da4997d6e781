#pragma once
// A door on a button: each press opens it when closed and closes it when open. It starts closed.

#include <string>

#include "activities/door_animator.h"
#include "platform/engine/component.h"

namespace ts {

class DoorScript : public Component {
  public:
    bool isOpen = false;
    Ref<DoorAnimator> animator;

    // Bound to the door's button.
    void DoorOpen();

    std::string Describe() const override;
};

}  // namespace ts
