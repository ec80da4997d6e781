#pragma once
// A car of the city's traffic: it drives a closed loop of waypoints at a cruising speed on a
// kinematic body, so the player's car bumps into it as into a real car while the traffic itself is
// never knocked off its lane. It slows for whatever stands ahead in its lane and waits behind it.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace ts {

class TrafficCar : public Component {
  public:
    std::vector<glm::vec3> waypoints;  // driven in order, then from the last back to the first
    int nextWaypoint = 0;
    float cruiseSpeed = 9.f;      // m/s
    float acceleration = 3.f;     // m/s², speeding up and braking
    float lookAhead = 9.f;        // metres checked in front for something to wait behind
    float turnRate = 120.f;       // degrees per second the heading turns towards the next point

    float speed() const { return speed_; }

    void Start() override;
    void FixedUpdate() override;
    std::string Describe() const override;

  private:
    bool BlockedAhead() const;

    float speed_ = 0.f;
};

}  // namespace ts
