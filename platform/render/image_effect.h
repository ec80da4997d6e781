#pragma once
// Base of the post effects on a camera's object. The GPU backend applies the enabled ones in
// component order after the camera's scene is drawn; headless they do nothing.

#include <string>

#include "platform/engine/component.h"

namespace ts {

enum class ImageEffectKind { Bloom, SunShafts, Blur, ColorGrading };

class ImageEffect : public Component {
  public:
    using TrackAs = ImageEffect;
    virtual ImageEffectKind kind() const = 0;
};

}  // namespace ts
