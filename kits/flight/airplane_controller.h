#pragma once
// The flight package's aeroplane: while enabled it flies the Rigidbody on its object from four
// control values (throttle 0..1, pitch, roll and yaw -1..1) written by a player control such as
// AirplaneAxis: the propeller pushes along the nose, the wings lift in proportion to the square of
// the forward speed (capped at `maxLift` times the plane's weight) and the control surfaces turn
// it, more strongly the faster it goes. Disabled, it leaves the body alone.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"

namespace ts {

class AirplaneController : public Component {
  public:
    float maxThrust = 9000.f;         // N at full throttle
    float liftPerSpeedSquared = 8.f;  // N per (m/s)^2 of forward speed
    float maxLift = 1.5f;             // times the plane's weight
    float pitchRate = 1.2f;           // rad/s^2 per unit of control at `controlSpeed`
    float rollRate = 1.8f;
    float yawRate = 0.6f;
    float controlSpeed = 30.f;      // m/s at which the surfaces reach full authority
    Ref<GameObject> propeller;      // spun about its Z axis with the throttle
    float propellerSpeed = 2000.f;  // degrees per second at full throttle

    float throttle = 0.f;
    float pitch = 0.f;  // positive lifts the nose
    float roll = 0.f;   // positive rolls to the right
    float yaw = 0.f;    // positive turns the nose to the right

    // Forward speed along the nose, m/s.
    float forwardSpeed() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    std::string Describe() const override;

  private:
    Rigidbody* body_ = nullptr;
};

}  // namespace ts
