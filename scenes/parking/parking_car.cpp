#include "scenes/parking/parking_car.h"

#include <array>

#include "assets/meshes/car_model.h"
#include "core/store_keys.h"
#include "kits/parking/parking_car_controller.h"
#include "kits/parking/parking_level.h"
#include "kits/parking/parking_shop.h"
#include "loaders/upgrade_loader.h"
#include "platform/engine/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/driving/drivable_car.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

const std::vector<glm::vec4>& ParkingCarColors() {
    static const std::vector<glm::vec4> colors = {
        {0.85f, 0.08f, 0.06f, 1.f}, {0.05f, 0.25f, 0.8f, 1.f}, {0.95f, 0.95f, 0.95f, 1.f},
        {0.06f, 0.06f, 0.07f, 1.f}, {0.95f, 0.7f, 0.05f, 1.f}, {0.1f, 0.6f, 0.2f, 1.f},
        {0.55f, 0.56f, 0.6f, 1.f},  {0.95f, 0.4f, 0.05f, 1.f},
    };
    return colors;
}

void ParkingCarPaint::Start() {
    if (!engine().store().Peek(keys::ParkingCarColor(engine().store().ReadInt(keys::kCarId, 0)))) return;
    Apply(parking::CarColor(engine().store(), 0));
}

void ParkingCarPaint::Apply(int index) {
    const auto& colors = ParkingCarColors();
    if (index < 0 || index >= static_cast<int>(colors.size())) return;
    Transform* body = transform().Find("Body");
    if (!body) return;
    const glm::vec4 c = colors[static_cast<size_t>(index)];
    if (MeshRenderer* renderer = body->gameObject().GetComponent<MeshRenderer>())
        if (auto material = renderer->material()) material->SetColor(props::kColor, {c.r, c.g, c.b, c.a});
}

GameObject& BuildParkingCar(Scene& scene, ParkingLevel* level) {
    Engine& engine = scene.engine();
    const int car_index = parking::SelectedCar(engine.store(), CarCount());
    GameObject& car = BuildDrivableCar(scene, car_index, CarRole::Player);
    // The parking kit drives this car: the race car's own input stays off.
    if (SmartCarController* race = car.GetComponent<SmartCarController>()) race->SetEnabled(false);
    const DriveTuning tuning = DriveTuningOf(car_index);
    std::array<WheelCollider*, 4> wheels{};
    const char* names[] = {"WheelFLCollider", "WheelFRCollider", "WheelRLCollider", "WheelRRCollider"};
    for (size_t i = 0; i < wheels.size(); ++i)
        if (Transform* t = car.transform().Find(names[i]))
            wheels[i] = t->gameObject().GetComponent<WheelCollider>();
    ParkingCarController& controller = car.AddComponent<ParkingCarController>();
    controller.axles.push_back({wheels[0], wheels[1], tuning.frontDrive, true, false});
    controller.axles.push_back({wheels[2], wheels[3], !tuning.frontDrive, false, true});
    controller.maxSteerAngle = 38.f;
    // Upgrade levels 0..3: car-park speeds, so the stock car is easy to place.
    UpgradeLoader& upgrades = car.AddComponent<UpgradeLoader>();
    upgrades.enginePower = {tuning.motorTorque * 0.6f, tuning.motorTorque * 0.75f, tuning.motorTorque * 0.9f,
                            tuning.motorTorque};
    upgrades.maxSpeed = {30.f, 38.f, 46.f, 55.f};
    upgrades.brakeUpgrade = {1200.f, 1600.f, 2000.f, 2600.f};
    if (level) car.AddComponent<ParkingCollisionSensor>().level = level;
    car.AddComponent<ParkingCarPaint>();
    return car;
}

}  // namespace ts
