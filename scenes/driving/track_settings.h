#pragma once
// A driving scene's settings as stored: the ambient sound, the image effects on the main camera
// that the stored settings switch when the scene starts (SettingsLoader, CameraLoadOptions), the
// frame-time label and the 16:9 picture; the pause menu's settings panel switches them
// (settings_panel.h). Call after the camera is built.

namespace ts {

class Engine;
class Scene;

void AddTrackSettings(Scene& scene);
// The stored quality level, applied: before the scenery is placed, so its prop density holds.
void ApplyStoredQuality(Engine& engine);

}  // namespace ts
