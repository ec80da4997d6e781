#include "loaders/performances_loader.h"

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void PerformancesLoader::Start() {
    if (!controller)
        if (SmartCarController* own = GetComponent<SmartCarController>()) controller = own;
    if (!controller) {
        Log::Warn(Str("PerformancesLoader, car ", CarNumber, ": no car controller to tune"));
        return;
    }
    const PersistentStore& store = engine().store();
    auto stage = [&](keys::Stage s) { return store.ReadInt(keys::StageSelected(CarNumber, s), 0); };
    SmartCarController& car = *controller;
    // A stage past 3 (a bad save) is no stage: the car keeps its stock power.
    switch (stage(keys::Stage::Engine)) {
        case 3:
            car.maxMotorTorque += static_cast<float>(EngineStage3);
            car.PerformanceMultiplier = 2.f;
            break;
        case 2:
            car.maxMotorTorque += static_cast<float>(EngineStage2);
            car.PerformanceMultiplier = 1.5f;
            break;
        case 1:
            car.maxMotorTorque += static_cast<float>(EngineStage1);
            car.PerformanceMultiplier = 1.2f;
            break;
        default:
            break;
    }
    auto add = [](float& figure, int fitted, int stage1, int stage2, int stage3) {
        if (fitted == 1) figure += static_cast<float>(stage1);
        if (fitted == 2) figure += static_cast<float>(stage2);
        if (fitted == 3) figure += static_cast<float>(stage3);
    };
    add(car.maxMotorTorque, stage(keys::Stage::Turbo), TurboStage1, TurboStage2, TurboStage3);
    float brake_percent = 0.f;
    add(brake_percent, stage(keys::Stage::Brake), BrakeStage1, BrakeStage2, BrakeStage3);
    car.brakeTorque *= 1.f + brake_percent / 100.f;
}

}  // namespace ts
