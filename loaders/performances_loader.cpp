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
    if (!TS_SETUP_CHECK(controller, Str("PerformancesLoader, car ", CarNumber, ": no car controller to tune"))) return;
    if (!TS_SETUP_CHECK(content, Str("PerformancesLoader, car ", CarNumber, ": no tables to read the stages from")))
        return;
    const CarFigures stock = FiguresWith(*content, CarNumber, FittedStages{});
    const CarFigures fitted = FiguresWith(*content, CarNumber, StoredStages(engine().store(), CarNumber));
    SmartCarController& car = *controller;
    added_torque_ = WheelTorqueOf(fitted.car) - WheelTorqueOf(stock.car);
    car.maxMotorTorque += added_torque_;
    if (car.maxPower > 0.f) car.maxPower += Watts(fitted.car.HorsePower - stock.car.HorsePower);
    if (fitted.enginePitch != stock.enginePitch) car.PerformanceMultiplier = fitted.enginePitch;
    // Brake stages add to the brakes the model was set up with; a model without brakes keeps none.
    added_brake_ = fitted.car.BrakeTorque - stock.car.BrakeTorque;
    if (car.brakeTorque > 0.f) car.brakeTorque += added_brake_;
}

std::string PerformancesLoader::Describe() const {
    return Str("PerformancesLoader car=", CarNumber, " addedTorque=", added_torque_, " addedBrake=", added_brake_);
}

}  // namespace ts
