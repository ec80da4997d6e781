/*
 * Calls the hitch's Deliver() when the player enters and leaves the hitched check to it.
 */
#include "vehicles/city/trailer_delivery_point.h"

#include "platform/physics/collider.h"

namespace ts {

void TrailerDeliveryPoint::OnTriggerEnter(Collider& other) {
    if (other.BelongsToTag("Player") && hitch) hitch->Deliver();
}

}  // namespace ts
