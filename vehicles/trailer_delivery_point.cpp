/*
 * Calls Deliver on the hitch at every player entry, recognising the car by the tag on its
 * collider's object or body.
 */
#include "vehicles/trailer_delivery_point.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void TrailerDeliveryPoint::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    const bool player =
        other.gameObject().CompareTag("Player") || (body && body->gameObject().CompareTag("Player"));
    if (player && hitch) hitch->Deliver();
}

}  // namespace ts
