/*
 * Hands the view to one chosen camera of the scene's CameraSwitcher while a collider tagged
 * "Player" is in the trigger, and back to camera 0 when it leaves.
 */
#include "vehicles/city/trailer_camera.h"

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"

namespace ts {

void TrailerCamera::Start() {
    if (checkPoints) checkPoints->SetActive(false);
    manager = scene().FindObjectOfType<CameraSwitcher>();
}

void TrailerCamera::OnTriggerEnter(Collider& other) {
    if (!other.BelongsToTag("Player")) return;
    // With no switcher in the scene only the camera change is skipped; the checkpoints and the
    // arrow are still handled.
    if (manager) {
        manager->Activate(cameraIndex);
        manager->allowChange = false;
    }
    if (checkPoints) checkPoints->SetActive(true);
    if (helpArrow) scene().Destroy(*helpArrow);
}

void TrailerCamera::OnTriggerExit(Collider& other) {
    if (!other.BelongsToTag("Player")) return;
    if (manager) {
        manager->Activate(0);
        manager->allowChange = true;
    }
}

std::string TrailerCamera::Describe() const {
    return Str("camera ", cameraIndex);
}

}  // namespace ts
