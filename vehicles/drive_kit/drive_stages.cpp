/*
 * Tunes the drive controller once, at start, by the difference between two sets of figures: the
 * car with its stored stages and the same car with a default FittedStages. Describe() reports the
 * torque and brake differences kept from that.
 */
#include "vehicles/drive_kit/drive_stages.h"

#include "content/car_figures.h"
#include "core/stages.h"
#include "platform/core/setup_check.h"
#include "kits/drive/drive_controller.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void DriveStages::Start() {
    if (!car)
        if (DriveController* own = GetComponent<DriveController>()) car = own;
    if (!car) {
        Log::Warn(Str("DriveStages, car ", CarNumber, ": no drive controller to tune"));
        return;
    }
    if (!TS_SETUP_CHECK(content, Str("DriveStages, car ", CarNumber, ": no tables to read the stages from"))) return;
    // Only the difference is used, so the controller's own set-up stays the base: stock 300,
    // fitted 360 and a controller at 500 give 560.
    const CarContent stock = FiguresWith(*content, CarNumber, FittedStages{}).car;
    const CarContent fitted = FiguresWith(*content, CarNumber, StoredStages(engine().store(), CarNumber)).car;
    added_torque_ = fitted.Torque - stock.Torque;
    added_brake_ = fitted.BrakeTorque - stock.BrakeTorque;
    // These add to the current values, so running Start() twice would add the stages twice.
    car->maxEngineTorque += added_torque_;
    car->brakeTorque += added_brake_;
    if (car->maxPower > 0.f) car->maxPower += Watts(fitted.HorsePower - stock.HorsePower);
}

std::string DriveStages::Describe() const {
    return Str("addedTorque=", added_torque_, " addedBrake=", added_brake_,
               " torque=", car ? car->maxEngineTorque : 0.f);
}

}  // namespace ts
