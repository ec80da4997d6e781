#pragma once
// The pause menu's settings ("SettingsPanel"): ambient sound, sun shafts, bloom, quality,
// resolution, the frame-time label and the 16:9 picture, with "Controls" opening the Controls page
// over it and "Back". Every driving scene's pause menu opens it (BuildPauseMenu); the scene's
// camera effects and extras that it switches come from AddTrackSettings.

namespace ts {

class GameObject;
class Scene;

// A hidden modal panel over `canvas`.
GameObject& BuildSettingsPanel(Scene& scene, GameObject& canvas);

}  // namespace ts
