#pragma once
// Blurs the whole view (behind UI panels).

#include "platform/render/image_effect.h"

namespace ts {

class BlurEffect : public ImageEffect {
  public:
    float radius = 3.f;  // pixels at the downsampled size
    int iterations = 2;
    int downsample = 1;  // halvings of the resolution before blurring

    ImageEffectKind kind() const override { return ImageEffectKind::Blur; }
    std::string Describe() const override;
};

}  // namespace ts
