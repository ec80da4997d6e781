#pragma once
// Restarts a neon object when its scene starts: switching it off and on again restarts whatever
// runs on it (its glow animation, its particles), so every scene begins the effect from the start.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Neon : public Component {
  public:
    Ref<GameObject> neon;

    void Start() override;
};

}  // namespace ts
