/*
 * Works out the car's figures twice, with no stages fitted and with the stored ones, and applies
 * the difference to the controller. The model's own tuning therefore stays as the base.
 */
#include "loaders/performances_loader.h"

#include "content/car_figures.h"
#include "core/stages.h"
#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"

namespace ts {

void PerformancesLoader::Start() {
    if (!controller)
        if (SmartCarController* own = GetComponent<SmartCarController>()) controller = own;
    if (!controller) {
        Log::Warn(Str("PerformancesLoader, car ", CarNumber, ": no car controller to tune"));
        return;
    }
    if (!TS_SETUP_CHECK(content, Str("PerformancesLoader, car ", CarNumber, ": no tables to read the stages from")))
        return;
    const CarFigures stock = FiguresWith(*content, CarNumber, FittedStages{});
    const CarFigures fitted = FiguresWith(*content, CarNumber, StoredStages(engine().store(), CarNumber));
    SmartCarController& car = *controller;
    // If the figures give 100 stock and 130 fitted, a model set up with 400 ends at 430. The sum
    // builds on the current value, so running Start twice would add the gain twice.
    added_torque_ = WheelTorqueOf(fitted.car) - WheelTorqueOf(stock.car);
    car.maxMotorTorque += added_torque_;
    // A maxPower of 0 or less is left as it is.
    if (car.maxPower > 0.f) car.maxPower += Watts(fitted.car.HorsePower - stock.car.HorsePower);
    if (fitted.enginePitch != stock.enginePitch) car.PerformanceMultiplier = fitted.enginePitch;
}

std::string PerformancesLoader::Describe() const {
    return Str("PerformancesLoader car=", CarNumber, " addedTorque=", added_torque_);
}

}  // namespace ts
