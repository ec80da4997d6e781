#pragma once
// Puts the player's car back where it started when it has left the world: fallen off the edge of
// the ground, or lying on its roof for a while. A player would otherwise be stuck for good.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace ts {

class FallRecovery : public Component {
  public:
    float lowestHeight = -15.f;   // below this the car has fallen off the world
    float upsideDownSeconds = 4.f;  // on its roof (or side) this long, it is set back on its wheels
    int recoveries = 0;

    // Where the car goes back to; taken from the car when it is first seen unless set.
    void SetStart(glm::vec3 position, float yaw);

    void Update() override;
    std::string Describe() const override;

  private:
    bool has_start_ = false;
    glm::vec3 start_{0.f};
    float start_yaw_ = 0.f;
    float upside_down_for_ = 0.f;
};

}  // namespace ts
