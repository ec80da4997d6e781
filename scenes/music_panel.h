#pragma once
// A small "Music" volume slider bound to the music player; what it is set to is remembered.

#include <glm/vec2.hpp>

namespace ts {

class GameObject;
class Scene;

// The panel's top-right corner sits `position` reference pixels from `anchor` of `canvas`.
GameObject& BuildMusicPanel(Scene& scene, GameObject& canvas, glm::vec2 anchor, glm::vec2 position);

}  // namespace ts
