#pragma once
// The open city's activities, each built as a small object tree with its own interface: the job
// depot and the doors of every kind. They react to
// the player's car, the object tagged "Player" (a Rigidbody).

#include <glm/vec3.hpp>

#include "platform/engine/scene.h"

namespace ts {

// A depot shed whose big door opens from the get-job button offered at the pick-up point in front
// of it, and closes behind the car once it is inside (the job's notice then opens). `yaw` turns the
// whole depot about `origin`; the way in faces the depot's -Z.
void BuildJobDepot(Scene& scene, Transform* parent, glm::vec3 origin, float yaw);
// A row of three doors from `origin` along +X: one opening when something enters the space in
// front of it, one opening when something bumps into it, and one on a button.
void BuildCityDoors(Scene& scene, Transform* parent, glm::vec3 origin);

}  // namespace ts
