/*
 * Turns its own object about the target and zooms the main camera, each step skipped on its own
 * when its object is missing.
 */
#include "cameras/cam_orbit.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace ts {

void CamOrbit::FixedUpdate() {
    const Input& input = engine().input();
    if (target && input.GetMouseButton(1)) {
        const Transform& pivot = target->transform();
        transform().RotateAround(pivot.position(), pivot.up(), input.GetAxis("Mouse X") * xSpeed);
    }
    if (Camera* main = Camera::Main(scene())) {
        // A positive reading narrows the view: from 40 degrees, 1 asks for 23 and gets 35.
        const float wanted = main->fieldOfView - input.GetAxis("Mouse ScrollWheel") * kWheelSensitivity;
        main->fieldOfView = std::clamp(wanted, kMinFieldOfView, kMaxFieldOfView);
    }
}

}  // namespace ts
