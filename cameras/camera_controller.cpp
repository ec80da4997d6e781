/*
 * Both blends share one fraction t, so position and rotation settle together.
 */
#include "cameras/camera_controller.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace ts {

void CameraController::Update() {
    GameObject* player = scene().FindWithTag("Player");
    if (!player) return;
    Target = player;
    // Clamped so a frame longer than 1/3 s at the default 3 lands on the player, not past it.
    const float t = std::clamp(FollowIntensity * engine().time().deltaTime, 0.f, 1.f);
    Transform& self = transform();
    self.SetPosition(glm::mix(self.position(), player->transform().position(), t));
    self.SetRotation(glm::slerp(self.rotation(), glm::quat(1, 0, 0, 0), t));
}

}  // namespace ts
