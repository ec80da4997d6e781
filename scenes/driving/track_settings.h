#pragma once
// A race track's settings: the ambient sound, the image effects on the main camera that the stored
// settings switch when the track starts (SettingsLoader, CameraLoadOptions), and the pause menu's
// "Settings" button with its panel. Call after the camera and the race interface are built.

namespace ts {

class Engine;
class Scene;

void AddTrackSettings(Scene& scene);
// The stored quality level, applied: before the scenery is placed, so its prop density holds.
void ApplyStoredQuality(Engine& engine);

}  // namespace ts
