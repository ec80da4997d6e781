#include "scenes/city/drive_car.h"

#include <array>

#include "kits/drive/drive_controller.h"
#include "loaders/performances_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "scenes/driving/drivable_car.h"
#include "vehicles/drive_kit/drive_stages.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

GameObject& BuildDriveCar(Scene& scene, int car_index, Transform* parent) {
    GameObject& car = BuildDrivableCar(scene, car_index, CarRole::Player, parent);
    const DriveTuning tuning = DriveTuningOf(car_index);
    DriveController& drive = car.AddComponent<DriveController>();
    if (SmartCarController* simple = car.GetComponent<SmartCarController>()) {
        drive.engineSound = simple->source;
        drive.engineClip = simple->EngineSound;
        // Both would drive the same wheels.
        simple->SetEnabled(false);
        scene.Destroy(*simple);
    }
    // The garage's stages reach this car through its own loader.
    if (PerformancesLoader* loader = car.GetComponent<PerformancesLoader>()) scene.Destroy(*loader);
    auto wheel = [&car](const char* name) -> WheelCollider* {
        Transform* t = car.transform().Find(name);
        return t ? t->gameObject().GetComponent<WheelCollider>() : nullptr;
    };
    drive.axles.push_back(
        {wheel("WheelFLCollider"), wheel("WheelFRCollider"), tuning.frontDrive, true, false});
    drive.axles.push_back(
        {wheel("WheelRLCollider"), wheel("WheelRRCollider"), !tuning.frontDrive, false, true});
    drive.maxSteerAngle = tuning.steerAngle;
    // The simple model's torque is per driven wheel at the road; the engine's comes before the
    // gearbox, so the stronger catalogue cars get a stronger engine in the same proportion.
    drive.maxEngineTorque *= tuning.motorTorque / 520.f;
    drive.spawnCamera = true;
    car.AddComponent<DriveStages>().CarNumber = car_index;
    return car;
}

}  // namespace ts
