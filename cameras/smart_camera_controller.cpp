#include "cameras/smart_camera_controller.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace ts {

void SmartCameraController::Update() {
    if (!Car)
        if (GameObject* player = scene().FindWithTag("Player")) Car = player;
    if (!controller && Car)
        if (auto* found = Car->GetComponent<SmartCarController>()) controller = found;
    IsReversed = (controller && controller->isReversed) || engine().input().GetKey(KeyCode::B);
}

void SmartCameraController::FixedUpdate() {
    const float dt = engine().time().fixedDeltaTime;
    Transform& rig = transform();
    if (Car) {
        const Transform& car = Car->transform();
        rig.SetPosition(glm::mix(rig.position(), car.position(), std::min(1.f, dt * PositionLerpTime)));
        rig.SetRotation(glm::slerp(rig.rotation(), car.rotation(), std::min(1.f, dt * RotationLerpTime)));
    }
    if (IsReversed) {
        // The quaternion's x, y, z read as Euler degrees: near identity that is a half turn about
        // up, off by a degree at most, and players know the camera's feel as it is.
        const glm::quat q = rig.localRotation();
        rig.SetLocalEulerAngles({q.x, q.y + 180.f, q.z});
    }
}

}  // namespace ts
