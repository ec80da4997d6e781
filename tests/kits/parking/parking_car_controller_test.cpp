/*
 * Drives a simulated car over flat ground and checks how throttle, steering, brakes and limits act
 * on it. The fixture builds the car, hands its wheels to the controller as two axles and lets it
 * settle. The tests then give commands through Move, step the physics and read back speed,
 * position or wheel torques.
 */
#include "kits/parking/parking_car_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {

using testing::AddCar;
using testing::AddGround;
using testing::CarSetup;

struct Driving : ::testing::Test {
    testing::PhysicsFixture f;
    testing::Car car;
    ParkingCarController* controller = nullptr;

    void SetUp() override {
        f.Boot([this](Scene& s) {
            AddGround(s);
            CarSetup setup;
            // Starting 0.02 above the rest height lets the car drop onto its springs; the settling
            // time below absorbs the bounce.
            car = AddCar(s, setup, {0.f, car.RestHeight(setup) + 0.02f, 0.f});
            controller = &car.root->AddComponent<ParkingCarController>();
            controller->axles.push_back({car.wheels[0], car.wheels[1], false, true, false});
            controller->axles.push_back({car.wheels[2], car.wheels[3], true, false, true});
        });
        f.Seconds(0.5f);  // settle on the springs
    }
    // Move every frame, as the input code does.
    void Drive(float seconds, float throttle, float steer = 0.f, bool handbrake = false) {
        // Rounding matters because a float quotient can fall just short of a whole number, and a
        // plain cast would then lose a step.
        const int steps = static_cast<int>(std::lround(seconds / f.engine.time().fixedDeltaTime));
        for (int i = 0; i < steps; ++i) {
            controller->Move(throttle, steer, handbrake);
            f.Steps(1);
        }
    }
};

TEST_F(Driving, ThrottleDrivesBothWaysAndSteerTurnsRight) {
    Drive(2.f, 1.f, 0.5f);
    EXPECT_GT(controller->forwardSpeed(), 2.f);
    EXPECT_GT(car.root->transform().position().z, 1.f);
    // Turning right from facing +Z heads towards +X.
    EXPECT_GT(car.root->transform().forward().x, 0.05f);
    // The car is still rolling forwards here, so part of the four seconds goes on braking before
    // it can gain speed backwards.
    Drive(4.f, -1.f);
    EXPECT_LT(controller->forwardSpeed(), -1.f);
}

TEST_F(Driving, TopSpeedHoldsAndAnUpgradedLimitGoesFaster) {
    controller->maxSpeed = 10.f;
    Drive(8.f, 1.f);
    const float capped = controller->speedKmh();
    EXPECT_LT(capped, 12.f);
    EXPECT_GT(capped, 7.f);
    controller->maxSpeed = 30.f;
    // The car is not reset, so it speeds up from the old cap and the gain comes from the raised
    // limit.
    Drive(6.f, 1.f);
    EXPECT_GT(controller->speedKmh(), capped + 5.f);
}

TEST_F(Driving, ReverseThrottleBrakesBeforeDrivingBackwards) {
    Drive(3.f, 1.f);
    ASSERT_GT(controller->forwardSpeed(), 3.f);
    // One step is enough: the car still rolls forwards at over 3, so the rear wheel must get the
    // full brake and no motor torque.
    controller->Move(-1.f, 0.f, false);
    f.Steps(1);
    EXPECT_EQ(car.wheels[2]->motorTorque, 0.f);
    EXPECT_EQ(car.wheels[2]->brakeTorque, controller->brakePower);
}

TEST_F(Driving, HandbrakeAndAStrongerBrakeStopSooner) {
    // Each run starts where the last one stopped, so the distance is a difference in z. The speed
    // check makes sure the car has really stopped by then.
    auto stopping_distance = [&](float brake_power) {
        controller->brakePower = brake_power;
        Drive(3.f, 1.f);
        const float from = car.root->transform().position().z;
        Drive(4.f, 0.f, 0.f, true);
        EXPECT_LT(std::abs(controller->forwardSpeed()), 0.3f);
        return car.root->transform().position().z - from;
    };
    const float weak = stopping_distance(400.f);
    const float strong = stopping_distance(3000.f);
    EXPECT_LT(strong, weak);
}

TEST_F(Driving, BadInputIsClampedAndNoInputHoldsTheCar) {
    // NaN turns into no throttle, while 7 is cut to the steering limit of 1.
    controller->Move(NAN, 7.f, false);
    EXPECT_EQ(controller->throttle(), 0.f);
    EXPECT_EQ(controller->steer(), 1.f);
    controller->acceptInput = false;
    Drive(2.f, 1.f);
    EXPECT_LT(std::abs(controller->forwardSpeed()), 0.1f);
    EXPECT_GT(car.wheels[0]->brakeTorque, 0.f);
}

}  // namespace
}  // namespace ts
