#pragma once
// Sits in a driving scene and applies the stored ambient-sound, sun-shaft and bloom settings when
// the scene starts; the settings panel re-applies them through it after a change.

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class AudioSource;
class Camera;

class SettingsLoader : public Component {
  public:
    Ref<AudioSource> AmbiantSound;
    // Unset: the camera of the object tagged "MainCamera".
    Ref<Camera> mainCamera;

    void Start() override;
    // Sun shafts and bloom on mainCamera from the stored "Shaft" and "amplifyColor".
    void ApplyEffects();
    std::string Describe() const override;
};

}  // namespace ts
