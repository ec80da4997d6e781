#pragma once
// The animation controller of a door or a gate: the triggers "Open" and "Close" swing its hinge
// object towards the open or the closed angle, a little each frame. Other trigger names are
// ignored, so a scene wired to a wrong name leaves the door where it is.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class DoorAnimator : public Component {
  public:
    Ref<GameObject> hinge;                   // the part that turns: a door's panel, a gate's bar
    glm::vec3 openAngles{0.f, -100.f, 0.f};  // local Euler degrees of the hinge when fully open
    float degreesPerSecond = 120.f;
    bool open = false;  // where the hinge is heading
    int opens = 0;      // "Open" triggers received
    int closes = 0;     // "Close" triggers received

    void SetTrigger(std::string_view name);
    // 0 closed .. 1 fully open.
    float openness() const { return openness_; }

    void Awake() override;
    void Update() override;
    std::string Describe() const override;

  private:
    void Pose();

    glm::vec3 closedAngles_{0.f};
    float openness_ = 0.f;
};

// The animation controller on `object`, or on one of its children.
DoorAnimator* AnimatorOf(GameObject* object);

}  // namespace ts
