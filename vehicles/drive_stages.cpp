/*
 * Works out at start how much the player's stages change the car's figures, and adds that change
 * to the drive controller. Without a controller it logs a warning and changes nothing.
 */
#include "vehicles/drive_stages.h"

#include "content/car_figures.h"
#include "content/game_content.h"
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
    // Tables given to the component come first; with none set, the engine's game content is used
    // instead.
    const GarageContent& tables = content ? *content : GameContent(engine());
    const CarContent stock = FiguresWith(tables, CarNumber, FittedStages{}).car;
    const CarContent fitted = FiguresOf(tables, engine().store(), CarNumber).car;
    added_torque_ = fitted.Torque - stock.Torque;
    added_brake_ = fitted.BrakeTorque - stock.BrakeTorque;
    // With stock brake torque 1500, fitted 1800 and a controller at 2000, the brakes end at 2300.
    car->maxEngineTorque += added_torque_;
    car->brakeTorque += added_brake_;
    // A controller whose maxPower is 0 or less keeps it, whatever the stages add.
    if (car->maxPower > 0.f) car->maxPower += Watts(fitted.HorsePower - stock.HorsePower);
}

std::string DriveStages::Describe() const {
    return Str("addedTorque=", added_torque_, " addedBrake=", added_brake_,
               " torque=", car ? car->maxEngineTorque : 0.f);
}

}  // namespace ts
