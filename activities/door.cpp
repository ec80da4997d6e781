/*
 * Touched, which DoorGarage shares, sends Open and looks the animator up again if Start found
 * none.
 */
#include "activities/door.h"

#include "platform/core/log.h"

namespace ts {

void Door::Start() {
    anim = AnimatorOf(Doorgarage.get());
}

void Door::OnTriggerEnter(Collider&) {
    Touched();
}

void Door::Touched() {
    Log::Info("T");
    if (!anim) anim = AnimatorOf(Doorgarage.get());
    if (anim) anim->SetTrigger("Open");
}

}  // namespace ts
