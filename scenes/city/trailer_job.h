#pragma once
// The city's trailer job: hitch the trailer and deliver it.
// Built around `origin` under `parent` with its own canvas. It works with the player's car found
// by the tag "Player" once it exists, so the city may build it before or after its car spawner.
//
// Names the city's scripts rely on (all unique in the scene):
//   TrailerJob, JobTrailer, TrailerPickUp (TrailerCamera), TrailerHelpArrow, TrailerCheckpoints
//   with TrailerDeliveryPoint, TrailerJobCameras (CameraSwitcher), TrailerJobCamera,
//   TrailerJobCanvas with TrailerHitchButton, TrailerJobNotice.

#include <glm/vec3.hpp>

namespace ts {

class Scene;
class Transform;

void BuildTrailerJob(Scene& scene, Transform* parent, glm::vec3 origin);

}  // namespace ts
