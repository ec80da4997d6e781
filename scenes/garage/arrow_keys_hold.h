#pragma once
// On a panel opened over the garage: while it is shown, the arrow keys are its own and the car
// list behind it stops paging with them; closing it gives them back as they were.

#include "garage/car_selector.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class ArrowKeysHold : public Component {
  public:
    Ref<CarSelector> catalogue;

    void OnEnable() override {
        if (!catalogue || holding_) return;
        was_ = catalogue->CanKeyboardChange;
        catalogue->CanKeyboardChange = false;
        holding_ = true;
    }
    void OnDisable() override {
        if (!holding_) return;
        holding_ = false;
        if (catalogue) catalogue->CanKeyboardChange = was_;
    }

  private:
    bool was_ = false;
    bool holding_ = false;
};

}  // namespace ts
