#pragma once
// Turns the stand that carries the displayed car. The rate is per frame, on purpose: the stand
// turns faster at higher frame rates, as players of the garage know it.

#include "platform/engine/component.h"

namespace ts {

class CarContainerAnimation : public Component {
public:
    float RotationIntensity = 0.5f;  // degrees per frame about the object's own vertical axis

    void Update() override;
};

}  // namespace ts
