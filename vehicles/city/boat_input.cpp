/*
 * Each frame hands the stick's values to the sibling controller, which uses them in its own
 * physics step, then orbits the camera.
 */
#include "vehicles/city/boat_input.h"

#include "platform/core/log.h"
#include "vehicles/city/boat_camera_orbit.h"

namespace ts {

void BoatInput::Start() {
    Control = GetComponent<BoatMobileController>();
}

void BoatInput::Update() {
    // Without a stick the controller keeps its last values.
    if (Control && LeftJoystick) {
        Control->HInput = LeftJoystick->Horizontal();
        Control->VInput = LeftJoystick->Vertical();
    }
    OrbitMainCamera(scene(), transform(), Camera1, CameraAngle, CameraAngleSpeed, TouchField);
}

std::string BoatInput::Describe() const {
    return Str("angle ", CameraAngle);
}

}  // namespace ts
