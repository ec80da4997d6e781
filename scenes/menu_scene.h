#pragma once

namespace ts {
class Scene;
// The first scene: title, the way into the garage, quitting.
void BuildMenuScene(Scene& scene);
}  // namespace ts
