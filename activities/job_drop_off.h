#pragma once
// Where a depot job's load goes: the player's car arriving here with the load delivers it.

#include "activities/delivery_job.h"
#include "platform/engine/component.h"

namespace ts {

class JobDropOff : public Component {
  public:
    Ref<DeliveryJob> job;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
