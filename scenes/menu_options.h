#pragma once
// The menu's options panel: an "Options" button on the menu canvas opens a panel with the quality
// level (previous / next), the bloom flag, the interface scale, the player's name and a "Graphics"
// button opening the graphics panel, over a blur of the showroom.

namespace ts {

class GameObject;
class Scene;

void AddMenuOptions(Scene& scene, GameObject& canvas);

}  // namespace ts
