/*
 * Counts an entry for a collider tagged Player, itself or through its body, even with no door or
 * notice linked.
 */
#include "activities/close_door_trigger.h"

#include "activities/collider_tags.h"
#include "platform/core/log.h"

namespace ts {

void CloseDoorTrigger::OnTriggerEnter(Collider& other) {
    if (!ColliderHasTag(other, "Player")) return;
    ++entries;
    if (Job) Job->CloseDoor();
    if (noti) noti->Open();
}

std::string CloseDoorTrigger::Describe() const {
    return Str("entries=", entries);
}

}  // namespace ts
