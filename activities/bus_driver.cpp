/*
 * Moves the bus towards route[nextPoint] by at most one fixed step of travel, in the horizontal
 * plane, so route heights are ignored and the bus keeps its own.
 */
#include "activities/bus_driver.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void BusDriver::FixedUpdate() {
    if (!engineOn || arrived()) return;
    const glm::vec3 here = transform().position();
    glm::vec3 to = route[nextPoint] - here;
    to.y = 0.f;
    const float distance = glm::length(to);
    float step = speed * engine().time().fixedDeltaTime;
    glm::vec3 there = route[nextPoint];
    there.y = here.y;
    // At 6 m/s and a 0.02 s step the bus covers 0.12 m, so a point 0.1 m away is landed on exactly
    // and the spare 0.02 m is dropped.
    if (distance <= step) {
        ++nextPoint;
    } else {
        there = here + to / distance * step;
    }
    // Yaw 0 faces +z and 90 faces +x; almost on the point the direction is meaningless, so the
    // present yaw stays.
    const float yaw = distance > 1e-4f ? glm::degrees(std::atan2(to.x, to.z)) : transform().eulerAngles().y;
    // A kinematic body is moved through the physics so the triggers on the way see it pass.
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>(); body && body->isKinematic) {
        body->MovePosition(there);
        body->MoveRotation(EulerToQuat({0.f, yaw, 0.f}));
    } else {
        transform().SetPositionAndRotation(there, EulerToQuat({0.f, yaw, 0.f}));
    }
}

std::string BusDriver::Describe() const {
    return Str("engineOn=", engineOn ? "true" : "false", " nextPoint=", nextPoint,
               " arrived=", arrived() ? "true" : "false");
}

}  // namespace ts
