#include "vehicles/smart_car_controller.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "tests/platform/physics/physics_fixture.h"
#include "vehicles/ui_dashboard.h"
#include "kits/driver/player_driver.h"

namespace ts {
namespace {

using testing::PhysicsFixture;

// A floating body (no gravity, no colliders) whose velocity the test sets directly.
struct Glider : PhysicsFixture {
    Rigidbody* body = nullptr;
    SmartCarController* car = nullptr;
    AudioSource* engine_audio = nullptr;
    Light* brake = nullptr;
    std::shared_ptr<AudioClip> clip = AudioClip::CreateSilent("Engine", 8000, 1, 800);

    void Build(float yaw_degrees = 0.f, float performance = 1.f) {
        Boot([&](Scene& s) {
            GameObject& go = s.CreateObject("Car");
            go.transform().SetEulerAngles({0, yaw_degrees, 0});
            body = &go.AddComponent<Rigidbody>();
            body->useGravity = false;
            engine_audio = &go.AddComponent<AudioSource>();
            engine_audio->playOnAwake = false;
            brake = &s.CreateObject("BrakeLight", &go.transform()).AddComponent<Light>();
            brake->intensity = 1.f;
            go.AddComponent<PlayerDriver>();
            car = &go.AddComponent<SmartCarController>();
            car->EngineSound = clip;
            car->PerformanceMultiplier = performance;
            car->BrakeLights.push_back(brake);
        });
    }
    void Drive(const glm::vec3& velocity) {
        body->SetVelocity(velocity);
        Steps(1);
    }
};

TEST(SmartCarController, StartTakesItsOwnBodyAndPlaysTheEngineOnALoop) {
    Glider g;
    g.Build();
    g.Steps(1);
    EXPECT_EQ(g.car->rigid.get(), g.body);
    EXPECT_EQ(g.car->source.get(), g.engine_audio);
    EXPECT_TRUE(g.engine_audio->loop);
    EXPECT_TRUE(g.engine_audio->playOnAwake);
    EXPECT_EQ(g.engine_audio->clip, g.clip);
    EXPECT_TRUE(g.engine_audio->isPlaying());
}

TEST(SmartCarController, SpeedReversingAndEnginePitchFollowTheBody) {
    struct Case {
        const char* what;
        float yaw;
        float performance;
        glm::vec3 velocity;
        float speed;
        bool reversed;
        float pitch;
    };
    const Case cases[] = {
        {"10 m/s reads 36 km/h", 0, 1, {10, 0, 0}, 36, false, 0.5f},
        {"2.498 km/h rounds down", 0, 1, {0, 0, 0.694f}, 2, false, 0.5f},
        {"standstill idles at the lowest pitch", 0, 1, {0, 0, 0}, 0, false, 0.5f},
        {"creeping back below 1 m/s is not reversing", 0, 1, {0, 0, -0.9f}, 3, false, 0.5f},
        {"backwards above 1 m/s is reversing", 0, 1, {0, 0, -1.1f}, 4, true, 0.5f},
        {"reversing is along the car's own axis", 90, 1, {-1.1f, 0, 0}, 4, true, 0.5f},
        {"sideways is not reversing", 90, 1, {0, 0, -5}, 18, false, 0.5f},
        {"100 km/h with a doubled engine reaches the top pitch", 0, 2, {0, 0, 100 / 3.6f}, 100, false, 2.f},
        {"100 km/h with a stock engine", 0, 1, {0, 0, 100 / 3.6f}, 100, false, 1.f},
        {"the pitch stops at 2", 0, 1, {0, 0, 300 / 3.6f}, 300, false, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glider g;
        g.Build(c.yaw, c.performance);
        g.Drive(c.velocity);
        EXPECT_EQ(g.car->Speed, c.speed);
        EXPECT_EQ(g.car->isReversed, c.reversed);
        EXPECT_FLOAT_EQ(g.car->RPM, c.speed * 0.01f);
        EXPECT_FLOAT_EQ(g.engine_audio->pitch, c.pitch);
    }
}

TEST(SmartCarController, BrakeLightsLightOnPullingBackAndStayUntilThrottle) {
    Glider g;
    g.Build();
    struct Step {
        float vertical;
        float intensity;
    };
    // Letting go of both pedals leaves the lights as they were.
    for (Step s : {Step{0.f, 1.f}, Step{-0.5f, 5.f}, Step{0.f, 5.f}, Step{0.3f, 0.f}, Step{0.f, 0.f}}) {
        g.engine.input().FeedControlAxis("Vertical", s.vertical);
        g.Steps(1);
        EXPECT_EQ(g.brake->intensity, s.intensity) << "vertical " << s.vertical;
    }
    g.car->BrakeLight(true);
    EXPECT_EQ(g.brake->intensity, 5.f);
}

TEST(SmartCarController, IgnoredInputLeavesWheelsAndLightsAlone) {
    PhysicsFixture f;
    testing::Car rig;
    SmartCarController* car = nullptr;
    Light* brake = nullptr;
    f.Boot([&](Scene& s) {
        testing::AddGround(s);
        rig = testing::AddCar(s, {}, {0, 0.6f, 0});
        brake = &s.CreateObject("Brake", &rig.root->transform()).AddComponent<Light>();
        rig.root->AddComponent<PlayerDriver>();
        car = &rig.root->AddComponent<SmartCarController>();
        car->maxMotorTorque = 800;
        car->maxSteeringAngle = 30;
        car->axleInfos = {{rig.wheels[0], rig.wheels[1], true, true}};
        car->BrakeLights = {brake};
        car->acceptInput = false;
    });
    brake->intensity = 2.f;
    f.engine.input().FeedControlAxis("Vertical", -1);
    f.engine.input().FeedControlAxis("Horizontal", 1);
    f.Steps(3);
    EXPECT_EQ(rig.wheels[0]->motorTorque, 0.f);
    EXPECT_EQ(rig.wheels[0]->steerAngle, 0.f);
    EXPECT_EQ(brake->intensity, 2.f);

    car->acceptInput = true;
    f.Steps(1);
    EXPECT_EQ(rig.wheels[0]->motorTorque, -800.f);  // pulling back is reverse torque, never a brake
    EXPECT_EQ(rig.wheels[0]->brakeTorque, 0.f);
    EXPECT_EQ(rig.wheels[1]->steerAngle, 30.f);
    EXPECT_EQ(brake->intensity, 5.f);
}

// The fixture's car with a visible wheel under each collider: the rear axle is driven, the front
// one neither driven nor steered (its models must follow all the same).
struct Drive : PhysicsFixture {
    testing::Car rig;
    SmartCarController* car = nullptr;
    std::array<Transform*, 4> visuals{};

    Drive() {
        Boot([&](Scene& s) {
            testing::AddGround(s);
            rig = testing::AddCar(s, {}, {0, 0.6f, 0});
            for (int i = 0; i < 4; ++i)
                visuals[i] = &s.CreateObject("Tyre", &rig.wheels[i]->transform()).transform();
            rig.root->AddComponent<PlayerDriver>();
            car = &rig.root->AddComponent<SmartCarController>();
            car->maxMotorTorque = 600;
            car->maxSteeringAngle = 25;
            car->axleInfos = {{rig.wheels[0], rig.wheels[1], false, false},
                              {rig.wheels[2], rig.wheels[3], true, false}};
        });
    }
    // The pose a visible wheel must show after the next step: the collider's pose when that step's
    // FixedUpdate ran.
    std::pair<glm::vec3, glm::quat> Pose(int wheel) const {
        std::pair<glm::vec3, glm::quat> p;
        rig.wheels[wheel]->GetWorldPose(p.first, p.second);
        return p;
    }
};

TEST(SmartCarController, ThrottleDrivesTheMotorAxleAndEveryWheelModelFollows) {
    Drive d;
    d.Seconds(0.5f);  // settle on the springs
    const glm::quat rear_start = d.visuals[2]->rotation();
    d.engine.input().FeedControlAxis("Vertical", 1);
    d.engine.input().FeedControlAxis("Horizontal", -0.4f);  // no steering axle: nothing turns
    d.Seconds(2.f);
    EXPECT_GT(d.car->Speed, 5.f);
    EXPECT_FALSE(d.car->isReversed);
    EXPECT_EQ(d.rig.wheels[2]->motorTorque, 600.f);
    EXPECT_EQ(d.rig.wheels[0]->motorTorque, 0.f);
    EXPECT_EQ(d.rig.wheels[0]->steerAngle, 0.f);
    EXPECT_EQ(d.rig.wheels[2]->steerAngle, 0.f);
    EXPECT_LT(std::abs(glm::dot(d.visuals[2]->rotation(), rear_start)), 0.999f) << "the rear tyre spins";

    // The model takes the pose in FixedUpdate, then the step carries it along with the body: in the
    // body's frame it must sit where the collider was.
    Transform& body = d.rig.root->transform();
    const glm::vec3 body_at = body.position();
    const glm::quat body_turn = body.rotation();
    std::array<std::pair<glm::vec3, glm::quat>, 4> before;
    for (int i = 0; i < 4; ++i) before[i] = d.Pose(i);
    d.Steps(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 expected = glm::inverse(body_turn) * (before[i].first - body_at);
        EXPECT_LT(glm::distance(body.InverseTransformPoint(d.visuals[i]->position()), expected), 1e-4f);
        const glm::quat expected_turn = glm::inverse(body_turn) * before[i].second;
        EXPECT_GT(std::abs(glm::dot(glm::inverse(body.rotation()) * d.visuals[i]->rotation(), expected_turn)),
                  0.9999f);
    }
}

// Four times the torque the rear tyres hold: without traction control the wheels spin past their
// peak and the car pulls at the curve's lower asymptote; with it the torque is held to the grip,
// the wheels roll with the road and the car pulls near the peak (μ·g on the driven share).
TEST(SmartCarController, TractionControlTurnsTooMuchTorqueIntoGripInsteadOfWheelspin) {
    struct Run {
        float speed;
        float slip;
    };
    auto run = [](bool traction) {
        Drive d;
        d.car->maxMotorTorque = 4000;
        d.car->tractionControl = traction;
        // A tyre that grips half as well once it spins past its peak.
        for (WheelCollider* wheel : d.rig.wheels) wheel->forwardFriction = WheelFrictionCurve{};
        d.Seconds(0.5f);
        d.engine.input().FeedControlAxis("Vertical", 1);
        d.Seconds(2.f);
        const float road = glm::length(d.rig.body->velocity());
        const float surface = d.rig.wheels[2]->rpm() * 2.f * 3.14159265f / 60.f * d.rig.wheels[2]->radius;
        return Run{road, (surface - road) / std::max(road, 1.f)};
    };
    const Run spinning = run(false), held = run(true);
    EXPECT_GT(spinning.slip, 1.f) << "the wheel spins far past the road";
    EXPECT_LT(held.slip, 0.2f);
    // Half the weight on the rear tyres (more as the car squats), grip 1: 2 s at g/2 or a little
    // more; spinning at half grip gives much less.
    EXPECT_GT(held.speed, 9.f);
    EXPECT_LT(spinning.speed, 0.75f * held.speed);
}

TEST(SmartCarController, AWheelWithoutAModelIsSkipped) {
    PhysicsFixture f;
    testing::Car rig;
    f.Boot([&](Scene& s) {
        rig = testing::AddCar(s, {}, {0, 2, 0});
        rig.root->AddComponent<PlayerDriver>();
        auto& car = rig.root->AddComponent<SmartCarController>();
        car.axleInfos = {{rig.wheels[0], nullptr, true, true}};
    });
    f.Steps(2);  // no child under the wheel, no right wheel: nothing to move, nothing fails
    EXPECT_EQ(rig.wheels[0]->transform().childCount(), 0);
}

TEST(UIdashboard, ShowsTheCarsSpeedAsWholeKilometresPerHour) {
    Glider g;
    Text* label = nullptr;
    g.Build();
    GameObject& ui = g.scene().CreateObject("Dashboard");
    label = &ui.AddComponent<Text>();
    auto& dash = ui.AddComponent<UIdashboard>();
    dash.controller = g.car;
    dash.speed = label;
    g.Drive({0, 0, 10});
    EXPECT_EQ(label->text, "36 Km/h");
    EXPECT_EQ(UIdashboard::Format(0), "0 Km/h");
}

}  // namespace
}  // namespace ts
