/*
 * Copies the target's position every frame, and stays put while there is none.
 */
#include "vehicles/city/boat_placeholder.h"

namespace ts {

void BoatPlaceholder::Update() {
    if (!target) return;
    const glm::vec3 p = target->transform().position();
    transform().SetPosition(p);
    transform().LookAt(p);
}

}  // namespace ts
