#pragma once
// A sprite (or a plain coloured rectangle), optionally only partly filled: progress bars, gauges.

#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/widget.h"

namespace ts {

enum class FillMethod {
    None,        // the whole sprite
    Horizontal,  // from the left edge
    Vertical,    // from the bottom edge
    Radial,      // clockwise from twelve o'clock
};

class Image : public Widget {
  public:
    std::string sprite;  // resource name; empty draws a plain rectangle of `color`
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    FillMethod fillMethod = FillMethod::None;
    // Blocks the pointer from reaching what lies under the image.
    bool raycastTarget = true;

    // 0..1; only read when fillMethod is not None.
    float fillAmount() const { return fill_amount_; }
    // Clamped to 0..1; a value that is not a number is refused with a log line.
    void SetFillAmount(float amount);

    WidgetKind kind() const override { return WidgetKind::Image; }
    bool raycastTargetable() const override { return raycastTarget; }
    std::string Describe() const override;

  private:
    float fill_amount_ = 1.f;
};

}  // namespace ts
