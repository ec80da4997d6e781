#pragma once
// Keeps this object glued to `target`: every frame it is put at the target's position and turned
// towards it (which, from the same point, leaves its rotation as it was).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class BoatPlaceholder : public Component {
  public:
    Ref<GameObject> target;

    void Update() override;
};

}  // namespace ts
