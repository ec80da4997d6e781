/*
 * Adds a fixed turn on each Update: at 0.5, 60 updates make 30 degrees.
 */
#include "presentation/car_container_animation.h"

#include "platform/engine/transform.h"

namespace ts {

void CarContainerAnimation::Update() { transform().Rotate(glm::vec3(0.f, RotationIntensity, 0.f), Space::Self); }

}  // namespace ts
