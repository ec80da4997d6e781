#pragma once
// Keyboard control of a physical boat, each physics step: W / S push it along its nose flattened
// to the horizontal (an acceleration, whatever its mass) and tip the bow with a small pitching
// acceleration, and D / A yaw it with a plain torque (so a heavier boat turns more slowly).

#include <string>

#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"

namespace ts {

class BoatControls : public Component {
  public:
    Ref<Rigidbody> RB;   // the boat's, taken at start
    float Speed = 15.f;  // m/s^2

    static constexpr float kPitch = 1.f;     // rad/s^2 about the boat's negative side axis
    static constexpr float kTurn = 10000.f;  // N m about the boat's up

    void Start() override;
    void FixedUpdate() override;
    std::string Describe() const override;
};

}  // namespace ts
