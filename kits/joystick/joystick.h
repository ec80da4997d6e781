#pragma once
// The joystick pack's on-screen stick: a finger dragged from anywhere in the base moves the knob,
// and `value` is the knob's offset from the base's centre as a share of the base's radius (each
// part -1..1, y up, length at most 1). When axis names are given the stick also drives those input
// axes as an on-screen control, so code that reads the axes follows it without knowing it.

#include <string>

#include <glm/vec2.hpp>

#include "kits/joystick/pointer_capture.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Joystick : public Component {
  public:
    Ref<GameObject> knob;        // moved with the finger inside the base (this object's UiRect)
    float deadZone = 0.1f;       // offsets shorter than this share of the radius read as 0
    std::string horizontalAxis;  // e.g. "Horizontal"; empty feeds no axis
    std::string verticalAxis;    // e.g. "Vertical"
    glm::vec2 value{0.f};

    // Builds a stick named `name` under `parent`: a faint square base of `size` reference pixels
    // centred `position` from its parent's lower left corner, with its knob (`name` + "Knob").
    static Joystick& Create(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 position,
                            float size = 220.f);

    float Horizontal() const { return value.x; }
    float Vertical() const { return value.y; }
    bool held() const { return capture_.held(); }

    void Update() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    void Apply(glm::vec2 new_value);

    PointerCapture capture_;
    glm::vec2 fed_{0.f};
};

}  // namespace ts
