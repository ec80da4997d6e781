#pragma once
// A final colour adjustment of the view.

#include "platform/render/color.h"
#include "platform/render/image_effect.h"

namespace ts {

class ColorGrading : public ImageEffect {
  public:
    float exposure = 1.f;    // multiplies the colour
    float contrast = 1.f;    // around mid grey
    float saturation = 1.f;  // 0: grey
    Color tint = colors::kWhite;

    ImageEffectKind kind() const override { return ImageEffectKind::ColorGrading; }
    // The adjustment applied to one colour (alpha kept); the GPU does the same per pixel.
    Color Apply(const Color& c) const;
    std::string Describe() const override;
};

}  // namespace ts
