#pragma once
// A label that reads a slider's value in words as it moves ("-3.5°", "+12 mm"), so a player sees
// what a drag did without guessing from the handle's place.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ts {

class SliderValueText : public Component {
  public:
    Ref<Slider> slider;
    Ref<Text> label;
    // Empty: the value with up to two decimals.
    std::function<std::string(float)> format;

    void LateUpdate() override;

    // "+1.5°", "-12 mm", "0 mm" for units "°" and " mm": `decimals` places, a sign on every value but
    // zero, the unit appended as given.
    static std::string Signed(float value, int decimals, const std::string& unit);
};

}  // namespace ts
