#pragma once
// The exit button of the driving scenes: back to the first scene of the build.

#include "platform/engine/component.h"

namespace ts {

class ButtonSetup : public Component {
public:
    void ExitButton();
};

}  // namespace ts
