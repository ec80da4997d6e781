/*
 * Builds the player's car for the parking levels: the shared car body with the parking kit's
 * controller, upgrades and paint added on top. The car's definition supplies the torque and the
 * driven wheels, while top speeds and brakes are fixed here for all cars. The paint component puts
 * the saved colour on when it starts.
 */
#include "scenes/parking/parking_car.h"

#include <array>

#include "assets/meshes/car_model.h"
#include "content/car_figures.h"
#include "core/store_keys.h"
#include "kits/parking/parking_car_controller.h"
#include "kits/parking/parking_level.h"
#include "kits/parking/parking_shop.h"
#include "loaders/upgrade_loader.h"
#include "platform/engine/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/driving/drivable_car.h"

namespace ts {

// Saved colours are positions in this list, so reordering it would repaint cars already painted.
// Valid indices are 0 to 7.
const std::vector<glm::vec4>& ParkingCarColors() {
    static const std::vector<glm::vec4> colors = {
        {0.85f, 0.08f, 0.06f, 1.f}, {0.05f, 0.25f, 0.8f, 1.f}, {0.95f, 0.95f, 0.95f, 1.f},
        {0.06f, 0.06f, 0.07f, 1.f}, {0.95f, 0.7f, 0.05f, 1.f}, {0.1f, 0.6f, 0.2f, 1.f},
        {0.55f, 0.56f, 0.6f, 1.f},  {0.95f, 0.4f, 0.05f, 1.f},
    };
    return colors;
}

// With no colour saved for the current car the body keeps the paint it was built with, instead of
// taking colour 0.
void ParkingCarPaint::Start() {
    if (!engine().store().Peek(keys::ParkingCarColor(engine().store().ReadInt(keys::kCarId, 0)))) return;
    Apply(parking::CarColor(engine().store(), 0));
}

// An index outside the list, or a car without a "Body" child, leaves the paint unchanged.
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
    // The parking kit's car model drives this body; the kit's InputSystem is its driver.
    const CarBody body = BuildCarBody(scene, car_index, CarRole::Player);
    GameObject& car = *body.car;
    const CarContent& def = *body.definition;
    const std::array<WheelCollider*, 4>& wheels = body.wheels;
    ParkingCarController& controller = car.AddComponent<ParkingCarController>();
    // Wheels 0 and 1 make the first axle, 2 and 3 the second. Whether an axle is driven is read
    // from its first wheel only, 0 or 2.
    controller.axles.push_back({wheels[0], wheels[1], DrivenWheel(def, 0), true, false});
    controller.axles.push_back({wheels[2], wheels[3], DrivenWheel(def, 2), false, true});
    controller.maxSteerAngle = 38.f;
    // Upgrade levels 0..3: car-park speeds, so the stock car is easy to place.
    const float torque = WheelTorqueOf(def);
    UpgradeLoader& upgrades = car.AddComponent<UpgradeLoader>();
    // The top level gives the car's full torque: with 400 the levels are 240, 300, 360 and 400.
    upgrades.enginePower = {torque * 0.6f, torque * 0.75f, torque * 0.9f, torque};
    upgrades.maxSpeed = {30.f, 38.f, 46.f, 55.f};
    upgrades.brakeUpgrade = {1200.f, 1600.f, 2000.f, 2600.f};
    // Without a level there is nothing to report collisions to, so the sensor is left off.
    if (level) car.AddComponent<ParkingCollisionSensor>().level = level;
    car.AddComponent<ParkingCarPaint>();
    return car;
}

}  // namespace ts
