#include "cameras/camera_zoom.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace ts {

void CameraZoom::Start() {
    if (Camera* own = GetComponent<Camera>()) Cam = own;
}

void CameraZoom::Update() {
    FOW = engine().input().GetKey(KeyCode::Z) ? kZoomedFieldOfView : kNormalFieldOfView;
    if (!Cam) return;
    // A long frame reaches the aim rather than overshooting it.
    const float t = std::clamp(engine().time().deltaTime * kEaseRate, 0.f, 1.f);
    Cam->fieldOfView += (FOW - Cam->fieldOfView) * t;
}

}  // namespace ts
