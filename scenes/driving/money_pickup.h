#pragma once
// The hidden fortune of the driving scenes: a glowing marker and the notice it opens.

#include <glm/vec3.hpp>

namespace ts {

class Scene;
class Transform;

// A glowing marker paying 500000 to the first thing that touches it in this scene.
void BuildMoneyPickup(Scene& scene, Transform* parent, glm::vec3 at);

}  // namespace ts
