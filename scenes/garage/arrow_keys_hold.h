#pragma once
// On a tuning screen or a panel opened over the garage: while it is shown, the arrow keys are its
// own and the car list behind it stops paging with them; closing it lets them go.

#include "garage/car_selector.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class ArrowKeysHold : public Component {
  public:
    Ref<CarSelector> catalogue;

    void OnEnable() override {
        if (!catalogue || holding_) return;
        catalogue->HoldArrowKeys();
        holding_ = true;
    }
    void OnDisable() override {
        if (!holding_) return;
        holding_ = false;
        if (catalogue) catalogue->ReleaseArrowKeys();
    }

  private:
    bool holding_ = false;
};

}  // namespace ts
