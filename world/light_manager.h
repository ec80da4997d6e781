#pragma once
// Switches one light object on and off from two buttons.

#include "platform/engine/component.h"

namespace ts {

class LightManager : public Component {
  public:
    Ref<GameObject> Light;

    void LightOn();
    void LightOff();

    std::string Describe() const override;
};

}  // namespace ts
