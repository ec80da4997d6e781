/*
 * Turns the catalogue car's shared body into the player's drivable car: BuildCarBody makes the
 * model and wheels, the DriveController gets its figures from the car's definition, and
 * DriveStages is added last with the same car's number.
 */
#include "scenes/city/drive_car.h"

#include "assets/audio/sound_library.h"
#include "content/car_figures.h"
#include "kits/drive/drive_controller.h"
#include "kits/driver/player_driver.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "scenes/driving/drivable_car.h"
#include "scenes/driving/game_content.h"
#include "vehicles/drive_kit/drive_stages.h"

namespace ts {

GameObject& BuildDriveCar(Scene& scene, int car_index, Transform* parent) {
    const CarBody body = BuildCarBody(scene, car_index, CarRole::Player, parent);
    GameObject& car = *body.car;
    const CarContent& def = *body.definition;
    car.AddComponent<PlayerDriver>();
    DriveController& drive = car.AddComponent<DriveController>();
    drive.engineSound = body.engineSound;
    drive.engineClip = LoadSound(scene.engine(), SoundId::EngineIdle);
    const std::array<WheelCollider*, 4>& w = body.wheels;
    // Wheels come in pairs, 0 and 1, then 2 and 3. DrivenWheel is asked only about the first of
    // each pair, so both wheels on an axle share its answer.
    drive.axles.push_back({w[0], w[1], DrivenWheel(def, 0), true, false});
    drive.axles.push_back({w[2], w[3], DrivenWheel(def, 2), false, true});
    drive.maxSteerAngle = def.steerAngle;
    drive.maxEngineTorque = def.Torque;
    drive.maxPower = Watts(def.HorsePower);
    drive.topSpeed = def.topSpeed;
    drive.brakeTorque = def.BrakeTorque;
    drive.airDrag = AirDragOf(def);
    // The garage's engines are real ones: without it their torque would spin the tyres.
    drive.tractionControl = true;
    drive.spawnCamera = true;
    DriveStages& stages = car.AddComponent<DriveStages>();
    stages.CarNumber = body.index;
    // Keeps the address of the engine's content, not a copy, so that content must outlive the car.
    stages.content = &GameContent(scene.engine());
    return car;
}

}  // namespace ts
