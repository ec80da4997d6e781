#pragma once
// Shows one of the vehicles placed in a scene, by the catalogue's level-car choice: 0 the Hino,
// 1 the Hyundai, 2 the truck together with its trailer; any other value leaves the scene as built.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CarSPawner : public Component {
  public:
    int CarSelected = 0;  // copied from the catalogue's level-car choice when created
    Ref<GameObject> Hino1j, Hundai, Truck, TruckTrailer;

    void Awake() override;
    void Start() override;
    std::string Describe() const override;
};

}  // namespace ts
