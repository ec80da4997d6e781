#pragma once
// The test bus's drive controller: while its engine runs it drives the bus along its route at a
// steady speed, turning to face where it goes, and stops at the route's end. Switching the engine
// off stops it where it is.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace ts {

class BusDriver : public Component {
  public:
    std::vector<glm::vec3> route;  // world points, driven in order
    float speed = 6.f;             // metres per second
    bool engineOn = false;
    size_t nextPoint = 0;

    void StartEngine() { engineOn = true; }
    void SetEngineState(bool on) { engineOn = on; }
    bool arrived() const { return nextPoint >= route.size(); }

    void FixedUpdate() override;
    std::string Describe() const override;
};

}  // namespace ts
