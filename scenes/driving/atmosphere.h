#pragma once
// The weather and light of a track or the city: rain that comes and goes around the camera, day
// and dusk set-ups with their own skies and reflections, street lights that cost less far away,
// switch from a button and burn brighter at dusk, the car's lights at dusk, the clock label, and
// the shadow and view-distance buttons. Built after the scene's camera and sun exist.

namespace ts {

class Scene;

// `at_dusk`: the scene starts at dusk (OutdoorLook::dusk), else in the day.
void BuildAtmosphere(Scene& scene, bool at_dusk = false);

}  // namespace ts
