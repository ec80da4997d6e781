#pragma once
// The race interface over a track: the clock, the checkpoint count, the speed, touch pedals, the
// pause menu, the finish panel and the loading overlay for leaving the track.

namespace ts {

class CarSpawner;
class CheckpointManager;
class Scene;

void BuildRaceHud(Scene& scene, CarSpawner& spawner, CheckpointManager& checkpoints, int track_index);

}  // namespace ts
