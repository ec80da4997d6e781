#pragma once

namespace ts {
class Scene;
// The garage: where the player buys, tunes and paints cars.
void BuildGarageScene(Scene& scene);
}  // namespace ts
