#pragma once
// The open city ("City"): a grid of streets with blocks of buildings and a park, traffic driving
// round the blocks, the player's car from the garage, and the city's activities around the grid.

namespace ts {

class Engine;
class Scene;


void BuildCityScene(Scene& scene);
void RegisterCityScene(Engine& engine);

}  // namespace ts
