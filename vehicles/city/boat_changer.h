#pragma once
// The amphibious car's switch: driving into a volume tagged "Water" turns the car into a boat
// (boat motion and bobbing on, the driving controls off) and driving out of one turns it back. The
// switch follows the last volume entered or left, so leaving one of two overlapping volumes
// already makes it a car again.
//
// The car's driving controller is not known here: whoever builds the car connects
// `canControlChanged` to its can-control flag (false in boat mode, true in car mode).

#include <string>

#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "vehicles/city/boat.h"
#include "vehicles/city/water_float.h"

namespace ts {

class BoatChanger : public Component {
  public:
    Ref<boat> Boat;              // the car's, taken at start
    Ref<WaterFloat> waterfloat;  // the car's, taken at start
    Event<bool> canControlChanged;

    // To boat mode.
    void ChangeButton();
    // To car mode.
    void ChangeCar();
    bool boatMode() const { return boat_mode_; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    std::string Describe() const override;

  private:
    bool boat_mode_ = false;
};

}  // namespace ts
