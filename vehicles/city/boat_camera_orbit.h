#pragma once
// The camera orbit the boat controls share: the finger's horizontal drag turns the orbit angle, and
// the main camera sits at the boat plus `offset` turned by that angle about the world vertical,
// looking at a point 2 m above the boat.

#include <glm/vec3.hpp>

#include "kits/joystick/touch_field.h"
#include "platform/core/ref.h"

namespace ts {

class Scene;
class Transform;

// Advances `angle` by the drag (none without a touch area) and places the main camera, if any.
void OrbitMainCamera(Scene& scene, const Transform& boat, const glm::vec3& offset, float& angle,
                     float degrees_per_pixel, const Ref<TouchField>& touch);

}  // namespace ts
