#pragma once
// The race track scenes ("Track1" ..): the course of the track catalogue with its scenery, parked
// cars, checkpoints, the player's car from the garage, the follow camera and the race interface.

namespace ts {

class Engine;
class Scene;

void BuildTrackScene(Scene& scene, int track_index);
// Registers every track of the catalogue under its scene name.
void RegisterTrackScenes(Engine& engine);

}  // namespace ts
