#pragma once
// The weather and light of a track or the city: rain that comes and goes around the camera, day
// and dusk set-ups with their own skies and reflections, street lights that cost less far away,
// switch from a button and burn brighter at dusk, the car's lights at dusk, the clock label, and
// the shadow and view-distance buttons. Built after the scene's camera and sun exist.

#include <functional>
#include <vector>

namespace ts {

class Engine;
class Scene;

// `at_dusk`: the scene starts at dusk (OutdoorLook::dusk), else in the day.
void BuildAtmosphere(Scene& scene, bool at_dusk = false);
// A track's or the city's preparation steps: the car meshes (CarMeshPreparation), so an
// asynchronous load does not make them in the frame it builds the scene.
std::vector<std::function<void()>> DrivingScenePreparation(Engine& engine);

}  // namespace ts
