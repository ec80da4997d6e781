#pragma once
// On-screen driving controls for players who touch: the targets stay hidden (faded out and letting
// the pointer through, yet still working) until a finger lands on the screen away from the
// interface's buttons, or the mouse presses there as a finger does, and hide again once the car is
// driven with keys or a gamepad. The stored integer under `alwaysKey` is the player's choice on the
// Controls page: 0 (or anything else) shows them for touch as above, 1 always, 2 never.
//
// Which device drives is the interface's to know (UiSystem::touchDriving), so the choice holds
// across scenes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {
class PersistentStore;
}

namespace ts {

enum class TouchControlsMode : int { Auto = 0, On = 1, Off = 2 };
inline constexpr std::string_view kTouchControlsKey = "TouchControls";

// The choice stored under `key`; an unknown value reads as Auto.
TouchControlsMode ReadTouchControlsMode(const PersistentStore& store,
                                        std::string_view key = kTouchControlsKey);
// "Auto", "On", "Off".
std::string_view TouchControlsModeLabel(TouchControlsMode mode);

class ShowForTouch : public Component {
  public:
    // Empty: this object.
    std::vector<Ref<GameObject>> targets;
    std::string alwaysKey{kTouchControlsKey};

    bool shown() const { return shown_; }

    void Awake() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    void Apply(bool shown);
    bool shown_ = true;
    bool applied_ = false;
};

}  // namespace ts
