#pragma once
// A car's damaged look: a scuffed, dirty shell over its body, hidden until the repair shop shows
// it for a car whose life is low.

namespace ts {

class GameObject;
class Scene;

// Builds the look under the car's Body (so it follows the ride height) and hides it.
GameObject& BuildDamageLook(Scene& scene, GameObject& car);

}  // namespace ts
