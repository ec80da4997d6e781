#pragma once
// The garage: where the player buys, tunes and paints cars. Every catalogue car stands on the
// turning stand (the catalogue shows one at a time); one panel per screen sits at the screen edges
// around it, and an orbit camera glides to each screen's view.

#include <functional>
#include <vector>

namespace ts {

class Engine;
class Scene;

void BuildGarageScene(Scene& scene);
// Steps an asynchronous load runs before the build, one per frame: every car's meshes, then the
// interface pictures, so the build itself only assembles objects.
std::vector<std::function<void()>> GarageScenePreparation(Engine& engine);

}  // namespace ts
