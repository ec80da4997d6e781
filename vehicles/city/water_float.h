#pragma once
// Bobbing on the water: every frame the object is nudged by sin(speed * t) times
// `MovingDistances` on each axis. The nudges add up, so it sways about where it was with a period
// of 2 pi / speed seconds, and how far it sways depends on the frame rate (a kept quirk: the
// amplitudes were tuned at the game's usual rate).

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class WaterFloat : public Component {
  public:
    glm::vec3 MovingDistances{0.002f, 0.001f, 0.f};
    float speed = 1.f;          // radians per second
    Ref<GameObject> actualPos;  // its own object, taken at start

    void Start() override;
    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
