#pragma once
// The open city ("City"): a grid of streets with blocks of buildings and a park, traffic driving
// round the blocks, the player's car from the garage, and the city's activities around the grid.

namespace ts {

class Engine;
class Scene;


// `traffic_density` multiplies the traffic round each block (benchmarks scale the city with it).
void BuildCityScene(Scene& scene, int traffic_density = 1);
void RegisterCityScene(Engine& engine);

}  // namespace ts
