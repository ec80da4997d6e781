// The wheel collider held to textbook vehicle physics on flat ground.

#include <cmath>

#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {
using testing::AddCar;
using testing::AddGround;
using testing::Car;
using testing::CarSetup;
using testing::PhysicsFixture;

constexpr float kG = 9.81f;

// Builds a car on the ground at its resting height, so little settling is left. RestHeight is
// called on a Car that AddCar has not filled yet, so it has to get by with the setup. The setup
// member is initialised before the constructor body runs, which the Boot callback relies on.
struct CarScene {
    PhysicsFixture f;
    CarSetup setup;
    Car car;
    explicit CarScene(CarSetup s) : setup(s) {
        f.Boot([&](Scene& scene) {
            AddGround(scene);
            car = AddCar(scene, setup, {0, car.RestHeight(setup), 0});
        });
    }
    glm::vec3 position() const { return car.root->transform().position(); }
    // Signed speed along the car's nose: sideways sliding does not count, and rolling backwards is
    // negative.
    float speed() const { return glm::dot(car.body->velocity(), car.root->transform().forward()); }
};

TEST(WheelCollider, ACarAtRestOnFlatGroundDoesNotCreep) {
    CarScene s(CarSetup{});
    // The first second lets the suspension settle, so the ten that follow measure creep alone.
    s.f.Seconds(1.f);
    glm::vec3 start = s.position();
    s.f.Seconds(10.f);
    EXPECT_LT(glm::length(s.position() - start), 0.01f);
    for (WheelCollider* w : s.car.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST(WheelCollider, StaticSagIsTheWeightOverTheSprings) {
    // Mass model: sprung mass = body mass, shared by four wheels; sag = m·g / (4·k).
    for (float k : {20000.f, 35000.f, 60000.f}) {
        CarSetup setup;
        setup.spring = k;
        CarScene s(setup);
        s.f.Seconds(4.f);
        float sag = 0.f, load = 0.f;
        for (WheelCollider* w : s.car.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // With the road at y = 0 the spring's present length is the mount's height minus the
            // wheel radius, and sag is the travel minus that. A mount at 0.55 with radius 0.35 and
            // travel 0.3 has length 0.2 and sag 0.1. Dividing by 4 averages over the wheels.
            sag += (setup.travel - (w->transform().position().y - setup.radius)) / 4.f;
            load += hit.force / 4.f;
        }
        EXPECT_NEAR(sag, setup.mass * kG / (4.f * k), 0.02f * setup.mass * kG / (4.f * k)) << "k " << k;
        EXPECT_NEAR(load, setup.mass * kG / 4.f, 0.02f * setup.mass * kG / 4.f);
    }
}

TEST(WheelCollider, UndampedBounceHasTheSpringMassFrequency) {
    // f = √(k / m_per_wheel) / 2π with m_per_wheel = body mass / 4.
    for (float k : {20000.f, 35000.f}) {
        CarSetup setup;
        setup.spring = k;
        // Without damping the bounce keeps going long enough to time several periods.
        setup.damper = 0.f;
        CarScene s(setup);
        s.car.root->transform().SetPosition({0, s.car.RestHeight(setup) + 0.03f, 0});
        float rest = s.car.RestHeight(setup);
        std::vector<float> up_crossings;
        // Matches the 3 cm lift above, so the first comparison starts from the true height over
        // rest.
        float last = 0.03f;
        for (int i = 0; i < 250; ++i) {
            // One step at a time, because the interpolation below needs two heights exactly 0.02 s
            // apart.
            s.f.Steps(1);
            float y = s.position().y - rest;
            // Counting upward crossings alone gives one per period. The crossing lies between two
            // steps and is found by a straight line: from -0.01 to 0.03 it was 0.02 * 0.03 / 0.04
            // = 0.015 s ago.
            if (last < 0.f && y >= 0.f)
                up_crossings.push_back(static_cast<float>(s.f.engine.time().fixedTime) -
                                       0.02f * y / (y - last));
            last = y;
        }
        ASSERT_GE(up_crossings.size(), 3u);
        // N crossings enclose N - 1 periods; the ASSERT above keeps the divisor at 2 or more.
        float period = (up_crossings.back() - up_crossings.front()) / (up_crossings.size() - 1);
        // For a body of 1200 kg, for example, 20000 N/m gives sqrt(20000 / 300) = 8.16 rad/s, or
        // about 1.3 Hz.
        float expected = std::sqrt(k / (setup.mass / 4.f)) / (2.f * 3.14159265f);
        EXPECT_NEAR(1.f / period, expected, 0.05f * expected) << "k " << k;
    }
}

TEST(WheelCollider, MotorTorqueAcceleratesAsTorqueOverRadiusOverMass) {
    for (float torque : {200.f, 500.f}) {
        CarScene s(CarSetup{});
        s.f.Seconds(1.f);
        s.car.wheels[2]->motorTorque = torque;
        s.car.wheels[3]->motorTorque = torque;
        s.f.Seconds(1.f);
        // Two driven wheels push with torque / radius apiece; dividing by the mass gives the
        // acceleration, which equals the speed after one second from rest.
        float expected = 2.f * torque / s.setup.radius / s.setup.mass;  // m/s after one second
        EXPECT_NEAR(s.speed(), expected, 0.1f * expected) << "torque " << torque;
        WheelHit hit;
        ASSERT_TRUE(s.car.wheels[2]->GetGroundHit(hit));
        EXPECT_GT(hit.forwardSlip, 0.f) << "positive under drive";
        // Rolling without slip turns the wheel at speed / radius rad/s, converted here to turns
        // per minute; the margin of 5 leaves room for drive slip.
        EXPECT_NEAR(s.car.wheels[2]->rpm(), s.speed() / s.setup.radius * 60.f / (2.f * 3.14159265f), 5.f);
    }
}

TEST(WheelCollider, BrakingFrom100KmhStopsWithinTheFrictionDistance) {
    const float v0 = 100.f / 3.6f;
    for (float mu : {0.7f, 0.8f, 1.0f}) {
        CarSetup setup;
        setup.grip = mu;
        CarScene s(setup);
        s.f.Seconds(1.f);
        s.car.body->SetVelocity(s.car.root->transform().forward() * v0);
        for (WheelCollider* w : s.car.wheels) w->brakeTorque = 6000.f;
        float start = s.position().z;
        // The step limit of 20 s stops a car that never slows from hanging the test; at mu 0.7 the
        // ideal stop takes about 4 s.
        for (int i = 0; i < 1000 && s.speed() > 0.05f; ++i) s.f.Steps(1);
        // All kinetic energy goes into friction, so mass cancels: 27.8 m/s needs about 56 m at mu
        // 0.7 and 39 m at 1.0.
        float expected = v0 * v0 / (2.f * mu * kG);
        EXPECT_NEAR(s.position().z - start, expected, 0.15f * expected) << "mu " << mu;
    }
}

TEST(WheelCollider, ForwardSlipIsNegativeUnderBraking) {
    CarScene s(CarSetup{});
    s.f.Seconds(1.f);
    s.car.body->SetVelocity(s.car.root->transform().forward() * 15.f);
    s.f.Seconds(0.5f);
    for (WheelCollider* w : s.car.wheels) w->brakeTorque = 500.f;  // below locking
    s.f.Seconds(0.3f);
    for (WheelCollider* w : s.car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(hit.forwardSlip, 0.f);
        // A locked wheel would show negative slip too, so the turning speed tells the two apart.
        EXPECT_GT(w->rpm(), 0.f) << "not locked";
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    }
}

TEST(WheelCollider, SteeringAtLowSpeedFollowsTheWheelbaseCircle) {
    for (float steer : {10.f, 20.f}) {
        CarScene s(CarSetup{});
        s.f.Seconds(1.f);
        s.car.wheels[0]->steerAngle = steer;
        s.car.wheels[1]->steerAngle = steer;
        s.car.body->SetVelocity(s.car.root->transform().forward() * 3.f);
        // The circle of radius wheelbase / tan(steer) is the one the rear axle follows; the car's
        // centre runs on a slightly larger one.
        auto rear_axle = [&] {
            return s.car.root->transform().TransformPoint({0, 0, -0.5f * s.setup.wheelbase});
        };
        // One second passes before the first sample, so the start of the turn does not distort the
        // circle.
        s.f.Seconds(1.f);
        glm::vec3 a = rear_axle();
        s.f.Seconds(1.5f);
        glm::vec3 b = rear_axle();
        s.f.Seconds(1.5f);
        glm::vec3 c = rear_axle();
        // Circumradius of three points on the path (ground plane).
        glm::vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
        float ab = glm::length(q - p), bc = glm::length(r - q), ca = glm::length(p - r);
        // The cross product of two sides is twice the triangle's area.
        float area2 = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
        // Circumradius is abc / (4 * area), hence 2 * area2 here. Sides 3, 4 and 5 give area2 = 12
        // and 60 / 24 = 2.5.
        float radius = ab * bc * ca / (2.f * area2);
        // About 5.67 wheelbases at 10 degrees and 2.75 at 20.
        float expected = s.setup.wheelbase / std::tan(glm::radians(steer));
        EXPECT_NEAR(radius, expected, 0.1f * expected) << "steer " << steer;
        // The radius has no sign, so the side of the turn needs its own check.
        EXPECT_GT(c.x, a.x) << "positive steer turns right";
    }
}

TEST(WheelCollider, WorldPoseHangsTheWheelAtItsTravelAndTurnsWithSteer) {
    CarScene s(CarSetup{});
    s.f.Seconds(2.f);
    glm::vec3 pos;
    glm::quat rot;
    s.car.wheels[0]->steerAngle = 30.f;
    // No step runs after steerAngle is set, so the pose has to reflect the new angle at once.
    s.car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, s.setup.radius, 0.01f) << "the wheel centre sits one radius above the road";
    glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    // atan2(x, z) measures yaw from +z towards +x: 30 degrees gives x = 0.5 and z = 0.87.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 30.f, 0.5f);
}

}  // namespace
}  // namespace ts
