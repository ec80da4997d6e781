#pragma once
// The car-parking kit's on-screen steering wheel: a round widget (its object carries a UiRect and
// an Image) the player turns by dragging around its centre. value() is the turn as a fraction of
// maxAngle, -1 (full left) .. +1 (full right); let go, it springs back to the centre.
//
// The pointer (mouse button 0 or the first finger) grabs it when pressed inside its rect. Tests
// and other input code may drive it with Grab/DragTo/Release in screen pixels.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ts {

class SteeringWheel : public Component {
  public:
    float maxAngle = 270.f;     // degrees of wheel turn for full lock
    float returnSpeed = 540.f;  // degrees per second back towards the centre once released
    // Also hands value() to the engine's "Horizontal" axis as an on-screen control, so code that
    // steers from the axis follows the wheel too.
    bool feedHorizontalAxis = true;

    // -1..1, positive steers right.
    float value() const;
    float angle() const { return angle_; }
    bool held() const { return held_; }

    // False when the point lies outside the wheel's rect (the press belongs to something else).
    bool Grab(glm::vec2 screen_point);
    // Turns by the pointer's angle change around the wheel's centre since the last point.
    void DragTo(glm::vec2 screen_point);
    void Release();

    void Update() override;
    std::string Describe() const override;

  private:
    glm::vec2 Centre() const;
    void ShowAngle();

    float angle_ = 0.f;  // degrees, clockwise as the player sees it
    bool held_ = false;
    bool pointer_grab_ = false;
    float fed_ = 0.f;  // the axis value last fed  // held by the pointer, so its release lets go
    glm::vec2 last_point_{0.f};
};

}  // namespace ts
