/*
 * Moves a car around a loop of waypoints, one physics step at a time. Each step picks the target
 * point, lets the BlockedAhead ray choose between cruising and stopping, eases the speed towards
 * that, turns the heading by a limited angle and moves along it. The speed and the waypoint index
 * carry over between steps; the heading is read back from the transform.
 */
#include "vehicles/traffic_car.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace ts {

namespace {
constexpr float kArrived = 1.5f;  // metres from a waypoint that count as reached
}

void TrafficCar::Start() {
    if (waypoints.empty()) return;
    // FixedUpdate indexes the list with this value unchecked, so it must be in range before the
    // first step.
    nextWaypoint = std::clamp(nextWaypoint, 0, static_cast<int>(waypoints.size()) - 1);
}

bool TrafficCar::BlockedAhead() const {
    const glm::vec3 from = transform().position() + glm::vec3(0.f, 0.7f, 0.f) + transform().forward() * 2.6f;
    // Cars and people stop the traffic; the road, kerbs and the car itself do not.
    return Physics::RaycastBodies(engine(), from, transform().forward(), lookAhead, GetComponent<Rigidbody>());
}

void TrafficCar::FixedUpdate() {
    if (waypoints.empty()) return;
    const float dt = engine().time().fixedDeltaTime;
    const glm::vec3 at = transform().position();
    glm::vec3 target = waypoints[static_cast<size_t>(nextWaypoint)];
    glm::vec3 to = target - at;
    // Height is ignored, so a waypoint above or below the car still counts as reached.
    to.y = 0.f;
    if (glm::length(to) < kArrived) {
        nextWaypoint = (nextWaypoint + 1) % static_cast<int>(waypoints.size());
        target = waypoints[static_cast<size_t>(nextWaypoint)];
        to = target - at;
        to.y = 0.f;
    }
    const float wanted = BlockedAhead() ? 0.f : cruiseSpeed;
    // Slowing runs at twice the acceleration: with the defaults, 9 m/s is gone in 1.5 s and about
    // 6.75 m, inside the 9 m lookAhead.
    speed_ = wanted > speed_ ? std::min(wanted, speed_ + acceleration * dt)
                             : std::max(wanted, speed_ - 2.f * acceleration * dt);

    // Turn towards the next point at a steady rate, then roll forward along the heading.
    float yaw = transform().eulerAngles().y;
    if (glm::length(to) > 1e-3f) {
        const float desired = glm::degrees(std::atan2(to.x, to.z));
        // Wraps the difference to the shorter way round: yaw 170 and desired -170 give 200 - 180 =
        // 20 degrees, not -340.
        float delta = std::fmod(desired - yaw + 540.f, 360.f) - 180.f;
        const float step = turnRate * dt * std::clamp(speed_ / std::max(cruiseSpeed, 0.1f), 0.2f, 1.f);
        yaw += std::clamp(delta, -step, step);
    }
    const float t = glm::radians(yaw);
    const glm::vec3 forward{std::sin(t), 0.f, std::cos(t)};
    const glm::vec3 next = at + forward * (speed_ * dt);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->MovePosition(next);
        body->MoveRotation(glm::quat(glm::vec3(0.f, t, 0.f)));
    } else {
        transform().SetPosition(next);
        transform().SetEulerAngles({0.f, yaw, 0.f});
    }
}

std::string TrafficCar::Describe() const {
    return Str("TrafficCar speed=", speed_, " nextWaypoint=", nextWaypoint, " waypoints=", waypoints.size());
}

}  // namespace ts
