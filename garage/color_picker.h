#pragma once
// One-button colour choice for the car of the car-parking kit: a button passes a colour index,
// which is stored for the kit's selected car and painted on the player's car body at once.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/color.h"

namespace ts {

class ColorPicker : public Component {
  public:
    std::vector<Color> Colors;
    // The part of the player's car whose first material carries the paint.
    std::string bodyPart = "Body";

    // Bound to the colour buttons. An index outside `Colors` is refused with a warning and stores
    // nothing, so a miswired button cannot save a colour no one can show.
    void SetColor(int id);
};

}  // namespace ts
