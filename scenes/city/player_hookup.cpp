/*
 * Looks up the tagged object each frame until one turns up, then keeps the optional controls'
 * active state in step with the distance to it.
 */
#include "scenes/city/player_hookup.h"

#include <glm/geometric.hpp>

#include "platform/engine/scene.h"

namespace ts {

void PlayerHookup::Update() {
    if (!player_) {
        if (GameObject* found = scene().FindWithTag("Player")) {
            player_ = found;
            if (onFound) onFound(*found);
        }
    }
    if (!showWhileNear) return;
    const bool near = player_ && player_->activeInHierarchy() &&
                      glm::distance(player_->transform().position(), transform().position()) <= nearDistance;
    // Written only on a change, so SetActive isn't called every frame.
    if (showWhileNear->activeSelf() != near) showWhileNear->SetActive(near);
}

std::string PlayerHookup::Describe() const {
    return player_ ? "hooked to " + player_->name() : "waiting";
}

}  // namespace ts
