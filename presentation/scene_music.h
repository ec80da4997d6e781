#pragma once
// Puts the music into a scene under construction: the scene that first asks makes the run's one
// player (its section's stored song plays); every later scene tells the surviving player its
// section, so a section change fades into the next song of the new section.

#include <string>

namespace ts {

class Scene;

void AddSceneMusic(Scene& scene, const std::string& section);

}  // namespace ts
