/*
 * Start puts the ferry, its screens and the player in the docked state and looks up the door
 * animators; the trigger later reverses most of that and closes the doors. Missing references are
 * skipped one by one, so the rest still happens.
 */
#include "vehicles/city/enable_boat.h"

#include "platform/physics/rigidbody.h"
#include "vehicles/city/boat.h"

namespace ts {

void EnableBoat::Start() {
    if (boat)
        if (Rigidbody* body = boat->GetComponent<Rigidbody>()) body->isKinematic = true;
    if (boatCamera) boatCamera->SetActive(false);
    if (FeriCanvas) FeriCanvas->SetActive(false);
    if (player) player->SetActive(true);
    if (Door) FerriDoor = Door->GetComponent<TriggerAnimator>();
    if (Door2) FerriDoorAnimator = Door2->GetComponent<TriggerAnimator>();
}

void EnableBoat::OnTriggerEnter(Collider&) {
    if (boat) {
        if (Rigidbody* body = boat->GetComponent<Rigidbody>()) body->isKinematic = false;
        // Inside this class the plain name means the member object, so the component type needs
        // its namespace.
        if (ts::boat* motion = boat->GetComponent<ts::boat>()) motion->SetEnabled(true);
    }
    if (FeriCanvas) FeriCanvas->SetActive(true);
    if (player) player->SetActive(false);
    if (FerriDoor) FerriDoor->SetTrigger("Close");
    if (FerriDoorAnimator) FerriDoorAnimator->SetTrigger("Close");
    boarded_ = true;
}

std::string EnableBoat::Describe() const {
    return boarded_ ? "boarded" : "docked";
}

}  // namespace ts
