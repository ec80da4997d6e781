#pragma once
// The joystick pack's drag area: while a finger (or the mouse) that went down inside it is held,
// `TouchDist` is how far it moved since the previous frame in screen pixels (x right, y up); 0
// otherwise. Used to turn a camera with a swipe.

#include <string>

#include <glm/vec2.hpp>

#include "kits/joystick/pointer_capture.h"
#include "platform/engine/component.h"

namespace ts {

class TouchField : public Component {
  public:
    glm::vec2 TouchDist{0.f};

    bool held() const { return capture_.held(); }

    void Update() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    PointerCapture capture_;
    glm::vec2 last_{0.f};
};

}  // namespace ts
