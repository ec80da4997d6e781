/*
 * Hands the job the object that owns the collider's rigid body, or the collider's own object
 * without one.
 */
#include "activities/job_drop_off.h"

#include "activities/collider_tags.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void JobDropOff::OnTriggerEnter(Collider& other) {
    if (!job || !ColliderHasTag(other, "Player")) return;
    Rigidbody* body = other.attachedRigidbody();
    job->Deliver(body ? body->gameObject() : other.gameObject());
}

}  // namespace ts
