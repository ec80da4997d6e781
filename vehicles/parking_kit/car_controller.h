#pragma once
// Moves and turns its object straight from the W, S, A and D keys, without physics. The amounts
// are per frame: W goes towards the object's local -z, S towards +z, A turns left, D right.

#include <string>

#include "platform/engine/component.h"

namespace ts {

class CarController : public Component {
  public:
    float CarMaxSpeed = 0.1f;     // distance per frame
    float CarBrakeTorque = 0.1f;  // degrees per frame
    float TuningSpeed = 0.f;      // added to CarMaxSpeed
    float TuningBrake = 0.f;      // added to CarBrakeTorque

    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
