#pragma once
// The car park: the parking levels on one lot, the player's car from the parking shop's choice,
// and the parking kit's screens. The stored "LevelID" picks the level.

namespace ts {

class Engine;
class Scene;


void BuildParkingScene(Scene& scene);
void RegisterParkingScene(Engine& engine);

}  // namespace ts
