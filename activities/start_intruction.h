#pragma once
// Opens the driving school's instructions notice once, when the scene starts.

#include "kits/notify/notification.h"
#include "platform/engine/component.h"

namespace ts {

class StartIntruction : public Component {
  public:
    Ref<Notification> noti;

    void Start() override;
};

}  // namespace ts
