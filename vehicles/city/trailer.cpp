/*
 * Start prepares the physics bodies, Update copies wheel poses to the models and drives the wheels
 * while hitched, and SetActive changes the hitch state that Update reads.
 */
#include "vehicles/city/trailer.h"

#include <algorithm>

#include "kits/parking/direction_indicator.h"
#include "platform/core/log.h"
#include "platform/physics/joint.h"

namespace ts {

void Trailer::Start() {
    // The body is found through the first wheel's parents, so an empty first entry leaves the
    // centre of mass unset.
    if (!Wheel_Colliders.empty() && Wheel_Colliders[0])
        if (Rigidbody* body = Wheel_Colliders[0]->gameObject().GetComponentInParent<Rigidbody>())
            body->SetCenterOfMass(centerOfMass);
    rigid = GetComponent<Rigidbody>();
    if (rigid) rigid->interpolation = RigidbodyInterpolation::Interpolate;
}

void Trailer::Update() {
    // The shorter list sets the limit: six colliders with four models update four pairs.
    const size_t count = std::min(Wheel_Colliders.size(), Wheel_Transforms.size());
    for (size_t i = 0; i < count; ++i) {
        if (!Wheel_Colliders[i] || !Wheel_Transforms[i]) continue;
        glm::vec3 position;
        glm::quat rotation;
        Wheel_Colliders[i]->GetWorldPose(position, rotation);
        Wheel_Transforms[i]->transform().SetPositionAndRotation(position, rotation);
    }
    if (!isActive) return;
    // A wheel off the ground gets zero, so it is not spun up in the air.
    for (const Ref<WheelCollider>& wheel : Wheel_Colliders)
        if (wheel) wheel->motorTorque = wheel->isGrounded() ? kRollingTorque : 0.f;
}

// The indicator and joint are looked up on each call, so this does not depend on Start having run.
void Trailer::SetActive(bool state) {
    isActive = state;
    if (DirectionIndicator* indicator = GetComponent<DirectionIndicator>()) indicator->SetOn(state);
    if (Joint* joint = GetComponent<Joint>()) joint->enableCollision = state;
}

std::string Trailer::Describe() const {
    return isActive ? "hitched" : "unhitched";
}

}  // namespace ts
