#pragma once
// Which finger (or the mouse, for desktop play) holds an on-screen control: the first one that
// goes down inside the control's rectangle keeps it, wherever it moves, until it lifts.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/input/input.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

class PointerCapture {
  public:
    // Called once per frame; the held pointer's screen position, or none once it has lifted.
    std::optional<glm::vec2> Track(const Input& input, const PixelRect& area);
    bool held() const { return finger_.has_value(); }
    void Release() { finger_.reset(); }

  private:
    static constexpr int kMouse = -1;
    std::optional<int> finger_;
};

}  // namespace ts
