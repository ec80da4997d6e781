#pragma once
// The drive kit's on-screen steering wheel: a round widget (UiRect + Image) turned by dragging
// around its centre. value() is the turn as a share of maxAngle, -1 (full left) .. +1 (full right);
// released, it springs back to the centre. The pointer (mouse button 0 or a finger) grabs it when
// pressed inside its rect; Grab/DragTo/Release take screen pixels for other input code.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ts {

class DriveSteeringWheel : public Component {
  public:
    float maxAngle = 240.f;     // degrees of wheel turn for full lock
    float returnSpeed = 600.f;  // degrees per second back to the centre once released

    float value() const { return angle_ / maxAngle; }
    float angle() const { return angle_; }
    bool held() const { return held_; }

    bool Grab(glm::vec2 screen_point);
    void DragTo(glm::vec2 screen_point);
    void Release();

    void Update() override;
    std::string Describe() const override;

  private:
    glm::vec2 Centre() const;
    float angle_ = 0.f;  // clockwise as the player sees it
    bool held_ = false;
    glm::vec2 last_point_{0.f};
};

}  // namespace ts
