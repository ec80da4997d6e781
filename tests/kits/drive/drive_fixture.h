#pragma once
// A drive-kit car on the physics tests' four-wheel car: rear drive, front steering, handbrake on
// the rear axle. Resets the kit's shared settings so every test starts from the defaults.

#include "kits/drive/drive_controller.h"
#include "kits/drive/drive_settings.h"
#include "tests/platform/physics/physics_fixture.h"
#include "kits/driver/player_driver.h"

namespace ts::testing {

class DriveFixture : public PhysicsFixture {
  public:
    DriveFixture() { DriveSettings::Reset(); }
    ~DriveFixture() { DriveSettings::Reset(); }

    // Ground tilted `slope` degrees about x (nose uphill for a car facing +z).
    void BootCar(float slope = 0.f) {
        Boot([this, slope](Scene& s) {
            BoxCollider& ground = AddGround(s);
            ground.transform().SetLocalEulerAngles({-slope, 0.f, 0.f});
            const float lift = slope > 0.f ? 1.f : 0.f;
            car = AddCar(s, setup, {0.f, car.RestHeight(setup) + lift, 0.f});
            car.root->transform().SetLocalEulerAngles({-slope, 0.f, 0.f});
            car.root->AddComponent<PlayerDriver>();
            drive = &car.root->AddComponent<DriveController>();
            drive->axles.push_back({car.wheels[0], car.wheels[1], false, true, false});
            drive->axles.push_back({car.wheels[2], car.wheels[3], true, false, true});
        });
    }
    void Pedal(float vertical) { engine.input().FeedControlAxis("Vertical", vertical); }
    float ForwardSpeed() const { return glm::dot(car.body->velocity(), car.root->transform().forward()); }
    // Drives on the slab for `seconds`, moved back to its start line now and then so it never runs off.
    void DriveFor(float seconds) {
        const int steps = static_cast<int>(seconds / engine.time().fixedDeltaTime);
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            glm::vec3 p = car.root->transform().position();
            if (p.z > 100.f) car.root->transform().SetPosition({0.f, p.y, p.z - 200.f});
        }
    }

    CarSetup setup;
    Car car;
    DriveController* drive = nullptr;
};

}  // namespace ts::testing
