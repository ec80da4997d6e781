#pragma once
// Looks straight at a target after everything has moved this frame.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class SimpleLookAt : public Component {
  public:
    Ref<GameObject> lookAtTarget;

    void LateUpdate() override;
};

}  // namespace ts
