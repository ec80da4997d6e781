/*
 * Fits a centred 16:9 viewport to the screen size and writes it to the camera once, in Start.
 */
#include "settings/aspect_ratio.h"

#include "platform/engine/engine.h"

namespace ts {

ViewportRect AspectRatio::Letterbox(int screen_width, int screen_height) {
    if (screen_width <= 0 || screen_height <= 0) return {};
    const float scale = (static_cast<float>(screen_width) / static_cast<float>(screen_height)) / 1.7777778f;
    // A 1024 x 768 screen gives scale 0.75, hence {0, 0.125, 1, 0.75}.
    if (scale < 1.f) return {0.f, (1.f - scale) / 2.f, 1.f, scale};
    const float width = 1.f / scale;
    return {(1.f - width) / 2.f, 0.f, width, 1.f};
}

void AspectRatio::Start() {
    if (Camera* camera = gameObject().GetComponent<Camera>())
        camera->rect = Letterbox(engine().screen().width, engine().screen().height);
}

}  // namespace ts
