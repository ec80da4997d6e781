/*
 * The two MoveCam methods only change the aim, _Position; Update does the moving, so a new choice
 * during a glide bends the path without a jump.
 */
#include "cameras/move_camera_pivot.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace ts {

void MoveCameraPivot::Start() {
    if (CameraPivot) InitialPosition = _Position = CameraPivot->transform().localPosition();
}

void MoveCameraPivot::Update() {
    if (!CameraPivot) return;
    Transform& pivot = CameraPivot->transform();
    // At the default 0.5, a 0.02 s frame closes 1% of the remaining gap; the clamp stops a long
    // frame from overshooting.
    const float t = std::clamp(engine().time().deltaTime * Smooth, 0.f, 1.f);
    const glm::vec3 from = pivot.localPosition();
    pivot.SetLocalPosition(from + (_Position - from) * t);
}

void MoveCameraPivot::MoveCamPivot(int i) {
    if (i < 0 || i >= static_cast<int>(Positions.size())) {
        Log::Warn(Str("MoveCameraPivot: no preset position ", i, " (", Positions.size(), " set up)"));
        return;
    }
    _Position = Positions[i];
}

void MoveCameraPivot::MoveCamPivotInizial() {
    _Position = InitialPosition;
}

}  // namespace ts
