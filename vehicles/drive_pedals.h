#pragma once
// On-screen driving controls for touch screens: gas, brake, steer left and steer right areas. Every
// finger resting on one counts (two thumbs: gas and steering at once); with no touches a held left
// mouse button counts as a finger, so the controls also work with a mouse. The result goes to the
// "Vertical" and "Horizontal" axes as an on-screen control, so everything that drives from the
// axes (the car, its brake lights) follows without knowing where the input came from.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class DrivePedals : public Component {
  public:
    Ref<GameObject> Gas, Brake, Left, Right;
    // A pedal's picture dims to this share of its colour's opacity while no finger is on it.
    float idleAlpha = 0.55f;

    float vertical() const { return vertical_; }
    float horizontal() const { return horizontal_; }

    void Update() override;
    void OnDisable() override;

  private:
    std::vector<glm::vec2> Points() const;
    bool Held(const Ref<GameObject>& pedal, const std::vector<glm::vec2>& points) const;
    void Feed(float vertical, float horizontal);

    float vertical_ = 0.f, horizontal_ = 0.f;
};

}  // namespace ts
