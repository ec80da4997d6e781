#pragma once
// On-screen driving controls for players who touch: the targets stay hidden (faded out and letting
// the pointer through, yet still working) until a finger lands on the screen away from the
// interface's buttons, or the mouse presses there as a finger does, and hide again once the car is
// driven with keys or a gamepad. The stored integer under `alwaysKey` set to 1 keeps them shown.
//
// Which device drives is the interface's to know (UiSystem::touchDriving), so the choice holds
// across scenes.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class ShowForTouch : public Component {
  public:
    // Empty: this object.
    std::vector<Ref<GameObject>> targets;
    std::string alwaysKey = "TouchControls";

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
