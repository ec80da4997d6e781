#pragma once
// Sets the target frame rate to 60 and draws the smoothed frame time and rate at the top left.

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

struct FpsLabelLayout {
    PixelRect rect;
    int fontSize = 0;
};

class FPSCheck : public Component {
  public:
    float deltaTime = 0.f;  // seconds, smoothed

    // Integer percentages of the screen height, as the label has always been sized.
    static FpsLabelLayout Layout(int screen_width, int screen_height);
    // "16.7 ms (60 fps)".
    static std::string Label(float delta_time);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGui() override;
    std::string Describe() const override;
};

}  // namespace ts
