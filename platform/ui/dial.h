#pragma once
// An on-screen dial the player turns by dragging round its centre (the kits' steering wheels): a
// round widget whose object carries a UiRect and an Image. value() is the turn as a share of
// maxAngle, -1 (full left) .. +1 (full right). Grab/DragTo/Release take screen pixels; each wheel
// decides in its own Update which pointer drives them and what else the turn feeds.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ts {

class Dial : public Component {
  public:
    float maxAngle = 270.f;     // degrees of turn for full lock
    float returnSpeed = 540.f;  // degrees per second back towards the centre once released

    // -1..1, positive turns right.
    float value() const;
    float angle() const { return angle_; }
    bool held() const { return held_; }

    // False when the dial is inactive or the point lies outside its rect (the press belongs to
    // something else).
    bool Grab(glm::vec2 screen_point);
    // Turns by the pointer's angle change round the centre since the last point.
    void DragTo(glm::vec2 screen_point);
    void Release();

  protected:
    // Once released, one frame's step back towards the centre.
    void SpringBackFrame();

    float angle_ = 0.f;  // degrees, clockwise as the player sees it
    bool held_ = false;

  private:
    glm::vec2 Centre() const;
    void ShowAngle();

    glm::vec2 last_point_{0.f};
};

}  // namespace ts
