#pragma once
// The scenes of the build, in build-index order: the menu is index 0.

namespace ts {

class Engine;

void RegisterGameScenes(Engine& engine);

}  // namespace ts
