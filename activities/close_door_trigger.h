#pragma once
// Inside a job depot: each time the player's car drives in, the depot door closes behind it and
// the job's notice opens.

#include "activities/get_job.h"
#include "kits/notify/notification.h"
#include "platform/engine/component.h"

namespace ts {

class CloseDoorTrigger : public Component {
  public:
    Ref<GetJob> Job;
    Ref<Notification> noti;
    int entries = 0;

    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;
};

}  // namespace ts
