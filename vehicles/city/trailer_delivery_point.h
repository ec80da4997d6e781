#pragma once
// The trailer job's drop-off: when the player's car drives into this trigger towing the trailer,
// the delivery is made (the hitch lets the trailer go and counts it). Arriving without the
// trailer does nothing.

#include "platform/engine/component.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {

class TrailerDeliveryPoint : public Component {
  public:
    Ref<TrailerHitch> hitch;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
