#pragma once
// The credits: a slideshow of the game's pictures, opened from the menu. Escape quits the game,
// as the slideshow does; the "Back" button returns to the menu.

namespace ts {

class Engine;
class Scene;


void BuildPresentationScene(Scene& scene);
void RegisterPresentationScene(Engine& engine);

}  // namespace ts
