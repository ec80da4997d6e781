#pragma once
// A level-design marker for snow. Snow-covered materials carry their "_SnowIntensity" already
// (see ApplySnow, run while a scene is built); in the running game the trigger switches itself
// off when it starts and changes nothing.

#include "platform/engine/component.h"

namespace ts {

class Scene;

class SnowTrigger : public Component {
  public:
    float snowIntensity = 3.f;

    void Start() override;

    // The reach of the trigger: the sum of its local scale's components.
    float radius() const;
};

// The scene-building half of the trigger: every mesh renderer of `scene` within `trigger`'s
// reach gets "_SnowIntensity" := snowIntensity on each of its materials, the others 0. Run it
// once while a scene with snow is built, before the game starts it.
void ApplySnow(Scene& scene, const SnowTrigger& trigger);

}  // namespace ts
