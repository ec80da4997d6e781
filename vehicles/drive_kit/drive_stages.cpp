#include "vehicles/drive_kit/drive_stages.h"

#include "core/store_keys.h"
#include "kits/drive/drive_controller.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

namespace {

int Fitted(const PersistentStore& store, int car, keys::Stage stage) {
    const int fitted = store.ReadInt(keys::StageSelected(car, stage), 0);
    return fitted >= 1 && fitted <= 3 ? fitted : 0;
}

}  // namespace

void DriveStages::Start() {
    if (!car)
        if (DriveController* own = GetComponent<DriveController>()) car = own;
    if (!car) {
        Log::Warn(Str("DriveStages, car ", CarNumber, ": no drive controller to tune"));
        return;
    }
    const PersistentStore& store = engine().store();
    engine_ = Fitted(store, CarNumber, keys::Stage::Engine);
    turbo_ = Fitted(store, CarNumber, keys::Stage::Turbo);
    brake_ = Fitted(store, CarNumber, keys::Stage::Brake);
    const size_t e = static_cast<size_t>(engine_), t = static_cast<size_t>(turbo_),
                 b = static_cast<size_t>(brake_);
    car->maxEngineTorque *= 1.f + engineGain[e] + turboGain[t];
    car->brakeTorque *= 1.f + brakeGain[b];
}

std::string DriveStages::Describe() const {
    return Str("engine=", engine_, " turbo=", turbo_, " brake=", brake_,
               " torque=", car ? car->maxEngineTorque : 0.f);
}

}  // namespace ts
