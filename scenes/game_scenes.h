#pragma once
// The scenes of the build, in build-index order: the menu is index 0.

namespace ts {

class Engine;

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGarageScene = "Garage";

void RegisterGameScenes(Engine& engine);

}  // namespace ts
