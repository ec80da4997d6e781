#pragma once
// Turns smoothly to face a target, SmoothTime of the way per second, once per physics step.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class LookTarget : public Component {
  public:
    Ref<GameObject> Target;
    float SmoothTime = 3;

    void FixedUpdate() override;

    // The rotation whose forward axis points along `direction` with up kept as near +Y as it can;
    // identity for a zero direction.
    static glm::quat LookRotation(const glm::vec3& direction);
};

}  // namespace ts
