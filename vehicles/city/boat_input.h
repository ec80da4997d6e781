#pragma once
// Touch controls of a stand-alone boat: copies the on-screen stick into the boat's
// BoatMobileController and orbits the main camera around the boat with a swipe.

#include <string>

#include <glm/vec3.hpp>

#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "platform/engine/component.h"
#include "vehicles/city/boat_mobile_controller.h"

namespace ts {

class BoatInput : public Component {
  public:
    Ref<Joystick> LeftJoystick;
    glm::vec3 Camera1{0.f, 4.f, -10.f};
    float CameraAngle = 0.f;
    float CameraAngleSpeed = 0.2f;
    Ref<ts::TouchField> TouchField;
    Ref<BoatMobileController> Control;  // on the same object, taken at start

    void Start() override;
    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
