#pragma once
// On a car driven by the parking kit's controller: applies the levels bought in the kit's upgrade
// menu for the selected parking car to the controller, once before its first frame. Each table
// holds the controller value for each upgrade level; a stored level past the end of a table uses
// its last entry (a save from a richer car list), a negative one entry 0, an empty table leaves
// the controller's own value. In the garage and menu scenes the car is only on show: it changes
// nothing there.
//
// Reads: CarID, then Engine2, Speed2, Brake2 for car id 2 (absent: level 0).

#include <vector>

#include "kits/parking/parking_car_controller.h"
#include "platform/engine/component.h"

namespace ts {

class UpgradeLoader : public Component {
  public:
    std::vector<float> enginePower;   // ParkingCarController::enginePower per Engine level
    std::vector<float> maxSpeed;      // ParkingCarController::maxSpeed per Speed level
    std::vector<float> brakeUpgrade;  // ParkingCarController::brakePower per Brake level

    void Start() override;

  private:
    Ref<ParkingCarController> car;
};

}  // namespace ts
