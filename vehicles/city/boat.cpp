/*
 * Each frame this takes a steering value and a throttle value, turns the object, moves it, then
 * places the camera from the pose just reached. The pose is written straight to the transform, not
 * through forces.
 */
#include "vehicles/city/boat.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "vehicles/city/boat_camera_orbit.h"

namespace ts {

DriveIntent boat::Intent() const {
    if (driver) return driver->Intent();
    const Driver* own = GetComponent<Driver>();
    return own ? own->Intent() : DriveIntent{};
}

float boat::horizontal() const {
    if (LeftJoystick && LeftJoystick->held()) return LeftJoystick->Horizontal();
    return Intent().steer;
}

float boat::vertical() const {
    if (LeftJoystick && LeftJoystick->held()) return LeftJoystick->Vertical();
    const DriveIntent intent = Intent();
    // Throttle 1 with brake 0.25 gives 0.75, and equal pedals cancel to 0.
    return intent.throttle - intent.brake;
}

void boat::Update() {
    const float dt = engine().time().deltaTime;
    Transform& t = transform();
    t.Rotate(glm::vec3{0.f, 1.f, 0.f}, turnSpeed * dt * horizontal());
    // Forward is read after the turn, so the step follows the new heading.
    t.SetPosition(t.position() + t.forward() * (accellerateSpeed * dt * vertical()));
    OrbitMainCamera(scene(), t, Camera1, CameraAngle, CameraAngleSpeed, TouchField);
}

std::string boat::Describe() const {
    return Str(enabled() ? "sailing" : "off", " turn ", turnSpeed, " speed ", accellerateSpeed, " angle ",
               CameraAngle);
}

}  // namespace ts
