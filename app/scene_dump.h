#pragma once
// A readable listing of a scene: objects with their tags, active flags and components, and what
// each widget shows (for --dump-scene and for failed checks).

#include <string>

namespace ts {
class Scene;
std::string DumpScene(const Scene& scene);
}  // namespace ts
