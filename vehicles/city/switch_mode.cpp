/*
 * Two opposite methods write the whole boat and player state, and no mode is stored, so repeating
 * a call gives the same result. Start uses the walking one to set the opening state.
 */
#include "vehicles/city/switch_mode.h"

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void switchMode::Start() {
    // False leaves the player where the scene placed it.
    Walk(false);
}

void switchMode::Update() {
    const Input& input = engine().input();
    if (input.GetKey(KeyCode::Alpha1)) Drive();
    // Runs on every frame the key is down, so the player is held at the marker until release.
    if (input.GetKey(KeyCode::Alpha2)) Walk(true);
}

void switchMode::Drive() {
    if (boat)
        if (Rigidbody* body = boat->GetComponent<Rigidbody>()) body->isKinematic = false;
    if (boatControl) boatControl->SetEnabled(true);
    if (boatCamera) boatCamera->SetActive(true);
    if (player) player->SetActive(false);
}

void switchMode::Walk(bool to_start) {
    if (boat)
        if (Rigidbody* body = boat->GetComponent<Rigidbody>()) body->isKinematic = true;
    if (boatControl) boatControl->SetEnabled(false);
    if (boatCamera) boatCamera->SetActive(false);
    if (!player) return;
    player->SetActive(true);
    if (to_start && playerStartPos) player->transform().SetPosition(playerStartPos->transform().position());
}

// The mode is read from the player's active flag; with no player it reports the boat.
std::string switchMode::Describe() const {
    return std::string("mode=") + (player && player->activeSelf() ? "walking" : "boat");
}

}  // namespace ts
