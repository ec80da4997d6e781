#pragma once
// The settings panel: three toggles (ambient sound, sun shafts, bloom) that store 3 for on and 0
// for off, and drop-downs for the quality and the resolution. The toggles' and drop-downs' change
// events are bound to the operations.

#include <string>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"

namespace ts {

class Dropdown;
class Toggle;

// The value the three toggles store for "on"; any other stored value reads as off.
inline constexpr int kSettingOn = 3;

class Settings : public Component {
  public:
    Ref<Toggle> AmbientSound;
    Ref<Toggle> Shaft;
    Ref<Toggle> amplifyColor;
    Ref<Dropdown> resolutionDrop;
    Ref<Dropdown> qualityDrop;

    void Set_AmbientSound();
    void Set_Shaft();
    void Set_AmplifyColor();
    void SetQualityLevel();
    void SetResolution();
    void UpdateSettings();

    void Start() override;
    std::string Describe() const override;

  private:
    // Each waits for the end of the frame, so the toggle has its new state.
    Sequence AmbiantSound_Save();
    Sequence Shaft_Save();
    Sequence amplifyColor_Save();
};

}  // namespace ts
