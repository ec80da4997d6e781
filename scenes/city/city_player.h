#pragma once
// The player in the city: the car spawner with the confirmed car, the follow camera and the
// driving interface with its way back to the garage.

#include <glm/vec3.hpp>

#include "scenes/driving/race_hud.h"

namespace ts {

class Scene;

DrivingHud BuildCityPlayer(Scene& scene, glm::vec3 start, float yaw);

}  // namespace ts
