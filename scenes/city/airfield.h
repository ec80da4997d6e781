#pragma once
// The city's airfield: a plane to fly and land.
// Built around `origin` under `parent` with its own canvas. It works with the player's car found
// by the tag "Player" once it exists, so the city may build it before or after its car spawner.
//
// Names the city's scripts rely on (all unique in the scene):
//   Airfield, AirfieldPlane (PlaneActivator, AirplaneController, AirplaneAxis), AirfieldPlaneCamera,
//   AirfieldStartMarker, AirfieldCanvas with AirfieldFlyButton, AirfieldLandButton, AirfieldJoystick.

#include <glm/vec3.hpp>

namespace ts {

class Scene;
class Transform;

void BuildAirfield(Scene& scene, Transform* parent, glm::vec3 origin);

}  // namespace ts
