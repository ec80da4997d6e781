#pragma once
// On a drivable car in a driving scene: lengthens the wheels' suspension by the front ride height
// the player set for this car on the garage's suspension screen. Camber and offset stay a garage
// display; only the height reaches the driving car.
//
// Reads: CarName + "_FrontHeight" (float, absent reads 0).

#include <string>
#include <vector>

#include "core/car_edit_listener.h"
#include "platform/engine/component.h"

namespace ts {

class DetailsLoader : public Component {
  public:
    // A wheel whose suspension travel the loader lengthens; the car's wheel colliders provide it.
    class Suspension {
      public:
        virtual ~Suspension() = default;
        virtual float suspensionDistance() const = 0;
        virtual void SetSuspensionDistance(float distance) = 0;
    };

    std::string CarName;  // the garage row's name of this car
    std::vector<ListenerRef<Suspension>> colliers;

    // The stored height is in the garage model's units; the suspension takes it a thousand times
    // over, so 0.002 lengthens every wheel's travel by 2.
    static constexpr float kHeightToSuspension = 1000.f;

    void Start() override;
};

}  // namespace ts
