/*
 * Start looks up the door animators, and the leave call then parks the ferry, swaps the controls,
 * moves the player ashore and opens the doors, in that order.
 */
#include "vehicles/city/feri_activator.h"

#include "platform/physics/rigidbody.h"
#include "vehicles/city/boat.h"

namespace ts {

void FeriActivator::Start() {
    if (Door) Ferri = Door->GetComponent<TriggerAnimator>();
    if (Door2) FerriDoor = Door2->GetComponent<TriggerAnimator>();
}

void FeriActivator::FeriDeactivatory() {
    if (boat) {
        if (Rigidbody* body = boat->GetComponent<Rigidbody>()) body->isKinematic = true;
        // Being kinematic is not enough to stop the ferry, since its motion component writes the
        // transform directly.
        if (ts::boat* motion = boat->GetComponent<ts::boat>()) motion->SetEnabled(false);
    }
    if (boatCamera) boatCamera->SetActive(false);
    if (FeriCanvas) FeriCanvas->SetActive(false);
    if (CharecterCanvas) CharecterCanvas->SetActive(true);
    if (player) {
        player->SetActive(true);
        // Without a marker the player is shown where it stands and keeps its parent.
        if (playerStartPos) {
            const Transform& mark = playerStartPos->transform();
            // Off the deck first, or the ferry would carry the player back out to sea.
            player->transform().SetParent(nullptr);
            player->transform().SetPositionAndRotation(mark.position(), mark.rotation());
            if (Rigidbody* body = player->GetComponent<Rigidbody>()) {
                // Clears leftover motion, so the player does not arrive at the marker still
                // moving.
                body->SetVelocity({0.f, 0.f, 0.f});
                body->SetAngularVelocity({0.f, 0.f, 0.f});
            }
        }
    }
    if (Ferri) Ferri->SetTrigger("Open");
    if (FerriDoor) FerriDoor->SetTrigger("Open");
}

}  // namespace ts
