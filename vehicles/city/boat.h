#pragma once
// Boat motion for whatever carries it (the amphibious car in water, the ferry while boarded): the
// on-screen stick turns the object about its own vertical and pushes it along its nose, and a
// swipe on the touch area orbits the main camera around it. While the stick is idle the object's
// driver (the player's keys and gamepad) sails it: steer turns, the pedals push.

#include <string>

#include <glm/vec3.hpp>

#include "kits/driver/drive_intent.h"
#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "platform/engine/component.h"

namespace ts {

class boat : public Component {
  public:
    float turnSpeed = 1000.f;         // degrees per second at full stick
    float accellerateSpeed = 1000.f;  // metres per second at full stick
    Ref<Joystick> LeftJoystick;
    glm::vec3 Camera1{0.f, 4.f, -10.f};  // camera offset from the boat before the orbit turn
    float CameraAngle = 0.f;             // degrees
    float CameraAngleSpeed = 0.2f;       // degrees of orbit per pixel of drag
    Ref<ts::TouchField> TouchField;
    Ref<Driver> driver;  // the Driver on this object when unset

    // The stick's (or the driver's) horizontal and vertical values this frame.
    float horizontal() const;
    float vertical() const;

    void Update() override;
    std::string Describe() const override;

  private:
    DriveIntent Intent() const;
};

}  // namespace ts
