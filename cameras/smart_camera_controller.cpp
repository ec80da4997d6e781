#include "cameras/smart_camera_controller.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>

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
    if (!following_) {
        follow_ = rig.rotation();
        following_ = true;
    }
    if (Car) {
        const Transform& car = Car->transform();
        if (glm::distance(rig.position(), car.position()) > kJumpDistance) {
            // The car was put somewhere else (back on the road): be there at once instead of
            // sweeping across the world.
            rig.SetPosition(car.position());
            follow_ = car.rotation();
        } else {
            rig.SetPosition(glm::mix(rig.position(), car.position(), std::min(1.f, dt * PositionLerpTime)));
            follow_ = glm::slerp(follow_, car.rotation(), std::min(1.f, dt * RotationLerpTime));
        }
    }
    // Turned on top of the glide rather than into it, so the glide never fights the half turn.
    const glm::quat half_turn = glm::angleAxis(glm::pi<float>(), glm::vec3(0.f, 1.f, 0.f));
    rig.SetRotation(IsReversed ? follow_ * half_turn : follow_);
}

}  // namespace ts
