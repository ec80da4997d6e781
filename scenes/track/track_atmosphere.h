#pragma once
// The weather and light of a track: rain that comes and goes around the camera, day and dusk
// set-ups with their own reflections, street lights that cost less far away and switch from a
// button, the clock label, and the shadow and view-distance buttons. Built after the track's
// camera and sun exist.

namespace ts {

class Scene;

// `button_height`: where the "World" button sits on the right edge, up from the middle.
void BuildTrackAtmosphere(Scene& scene, float button_height = 240.f);

}  // namespace ts
