#pragma once
// A small animation controller driven by named triggers, as door, ramp and wing animations are:
// each trigger names a pose (local Euler angles) that `part` turns towards at `speed`. A trigger
// with no pose is remembered but moves nothing; one the controller does not know is logged.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class TriggerAnimator : public Component {
  public:
    struct Pose {
        std::string trigger;
        glm::vec3 localEuler{0.f};
    };
    Ref<GameObject> part;  // the moving piece (a door panel, a ramp); none: nothing moves
    std::vector<Pose> poses;
    std::vector<std::string> extraTriggers;  // understood without a pose
    float speed = 90.f;                      // degrees per second

    void SetTrigger(const std::string& trigger);
    const std::string& lastTrigger() const { return last_; }
    int triggerCount() const { return count_; }
    // The part has reached the pose of the last trigger.
    bool settled() const;

    void Update() override;
    std::string Describe() const override;

  private:
    const Pose* Find(const std::string& trigger) const;

    std::string last_;
    int count_ = 0;
};

}  // namespace ts
