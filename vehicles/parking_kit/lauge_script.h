#pragma once
// An animated opening part (a bonnet, a boot lid) that a button opens and closes in turn, by the
// animation triggers "IsOpen" and "IsClose". Starts closed.

#include <string>

#include "platform/engine/component.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {

class LaugeScript : public Component {
  public:
    Ref<TriggerAnimator> animator;
    bool isOpen = false;

    void LaugeOpen();
    std::string Describe() const override;
};

}  // namespace ts
