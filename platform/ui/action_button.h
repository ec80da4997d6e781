#pragma once
// Presses the button on its object when the player's control for `action` is pressed (the horn,
// the engine's start and stop, the camera view): the on-screen button and the bound key or gamepad
// button do one thing. Only while the button is shown, and never through an open panel, which owns
// the input; the press is used up, so a button shown by this one in the same frame does not fire too.

#include <string>

#include "platform/engine/component.h"
#include "platform/input/control_bindings.h"

namespace ts {

class ActionButton : public Component {
  public:
    Action action = Action::Horn;

    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
