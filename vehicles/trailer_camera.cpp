/*
 * A trigger zone that takes over the view while the player's car is inside. Entering selects this
 * zone's camera and clears the switcher's allowChange; leaving selects camera 0 and sets it again.
 */
#include "vehicles/trailer_camera.h"

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

namespace {
bool IsPlayer(Collider& other) {
    // A car's colliders may sit on child objects; the tag is on the car's body.
    if (other.gameObject().CompareTag("Player")) return true;
    // Covers a collider on an untagged child: the tag is then looked up on the body it belongs to.
    Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().CompareTag("Player");
}
}  // namespace

void TrailerCamera::Start() {
    if (checkPoints) checkPoints->SetActive(false);
    manager = scene().FindObjectOfType<CameraSwitcher>();
}

void TrailerCamera::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    if (manager) {
        manager->Activate(cameraIndex);
        manager->allowChange = false;
    }
    // Hidden in Start and shown from the first entry on; leaving does not hide them again.
    if (checkPoints) checkPoints->SetActive(true);
    if (helpArrow) scene().Destroy(*helpArrow);
}

void TrailerCamera::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    if (manager) {
        manager->Activate(0);
        manager->allowChange = true;
    }
}

std::string TrailerCamera::Describe() const {
    return Str("camera ", cameraIndex);
}

}  // namespace ts
