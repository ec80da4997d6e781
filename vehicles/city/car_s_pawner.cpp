/*
 * The choice is read once in Awake and applied once in Start, so a later change to it has no
 * effect on this object.
 */
#include "vehicles/city/car_s_pawner.h"

#include "garage/car_selector.h"
#include "platform/core/log.h"

namespace ts {

void CarSPawner::Awake() {
    CarSelected = CarSelector::ToLevelCar;
}

void CarSPawner::Start() {
    auto show = [](const Ref<GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    };
    // Checked first because a value such as 3 would otherwise match nothing and hide all four.
    if (CarSelected >= 0 && CarSelected <= 2) {
        show(Hino1j, CarSelected == 0);
        show(Hundai, CarSelected == 1);
        show(Truck, CarSelected == 2);
        show(TruckTrailer, CarSelected == 2);
    }
    Log::Info(Str(CarSelected));
}

std::string CarSPawner::Describe() const {
    return Str("car ", CarSelected);
}

}  // namespace ts
