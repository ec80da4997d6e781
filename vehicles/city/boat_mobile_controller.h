#pragma once
// The touch boat controls' model: the stick's values as a move direction relative to the main
// camera (flattened to the horizontal), or to the world without a camera. Nothing consumes the
// direction yet: on touch screens the stick only orbits the camera.

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class BoatMobileController : public Component {
  public:
    float HInput = 0.f;
    float VInput = 0.f;

    glm::vec3 moveVector() const { return move_; }

    void Start() override;
    void FixedUpdate() override;
    std::string Describe() const override;

  private:
    Ref<GameObject> camera_;
    glm::vec3 move_{0.f};
};

}  // namespace ts
