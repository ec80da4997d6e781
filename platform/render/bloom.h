#pragma once
// Glow around bright pixels: a bright pass above `threshold`, blurred by `radius`, added back
// scaled by `intensity`.

#include "platform/render/image_effect.h"

namespace ts {

class Bloom : public ImageEffect {
  public:
    float threshold = 0.8f;  // brightness (0..1 of the brightest channel) where glow starts
    float intensity = 0.6f;
    float radius = 4.f;  // blur spread in pixels at half resolution
    int iterations = 2;

    ImageEffectKind kind() const override { return ImageEffectKind::Bloom; }
    std::string Describe() const override;
};

}  // namespace ts
