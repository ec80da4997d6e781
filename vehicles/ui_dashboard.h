#pragma once
// The speedometer label: the car's speed as a whole number of km/h.

#include "platform/engine/component.h"
#include "platform/ui/text.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

class UIdashboard : public Component {
  public:
    Ref<SmartCarController> controller;  // the car tagged "Player" when unset
    Ref<Text> speed;

    void Update() override;

    // "36 Km/h".
    static std::string Format(float speed_kmh);
};

}  // namespace ts
