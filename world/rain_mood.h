#pragma once
// Lets the sky close in while it rains: following a Weather, it eases a wetness from 0 to 1 over
// `fadeSeconds` and blends the scene's look towards an overcast one — the sun dimmed, the fog and
// ambient light greyed, the fog drawn nearer. Whatever else sets the look (an environment change)
// becomes the new dry look, so the two never fight; with the rain gone the dry look is back.

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"
#include "platform/render/color.h"

namespace ts {

class Light;
class Weather;

class RainMood : public Component {
  public:
    Ref<Weather> weather;
    float fadeSeconds = 4.f;
    float sunKept = 0.45f;  // of the sun's intensity at full rain
    Color overcastFog{0.50f, 0.53f, 0.57f, 1.f};
    Color overcastAmbient{0.36f, 0.38f, 0.41f, 1.f};
    float fogNearer = 0.45f;  // fog start and end at full rain, as fractions of the dry ones

    float wetness() const { return wetness_; }

    void LateUpdate() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    struct Look {
        Color fog, ambient;
        float fogStart = 0.f, fogEnd = 0.f;
        float sunIntensity = 0.f;
    };
    void TakeChangesAsDry();
    void Write(float wetness);

    float wetness_ = 0.f;
    bool has_dry_ = false;
    Look dry_;
    Look written_;
    Ref<Light> sun_;
};

}  // namespace ts
