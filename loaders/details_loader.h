#pragma once
// On a drivable car in a driving scene: lengthens the wheels' suspension by the front ride height
// the player set for this car on the garage's suspension screen. Camber and offset stay a garage
// display; only the height reaches the driving car.
//
// Reads: CarName + "_FrontHeight" (float, absent reads 0).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

class DetailsLoader : public Component {
  public:
    std::string CarName;  // the garage row's name of this car
    std::vector<Ref<WheelCollider>> colliers;

    // How many suspension units one unit of the garage's height is. A car model a thousand times
    // the garage model's size takes it a thousand times over (0.002 lengthens the travel by 2);
    // a driving model in the garage's own units sets 1.
    float heightScale = 1000.f;
    // However low the player set the car, each wheel keeps this much travel.
    static constexpr float kMinimumTravel = 0.02f;

    void Start() override;
};

}  // namespace ts
