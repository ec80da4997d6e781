#pragma once
// Letterboxes the camera on its own object to a 16:9 picture: bars above and below on a narrower
// screen, left and right on a wider one.

#include "platform/engine/component.h"
#include "platform/render/camera.h"

namespace ts {

class AspectRatio : public Component {
  public:
    // The viewport that shows a 16:9 picture whole on a screen of this size.
    static ViewportRect Letterbox(int screen_width, int screen_height);

    void Start() override;
};

}  // namespace ts
