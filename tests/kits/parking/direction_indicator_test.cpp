#include "kits/parking/direction_indicator.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"

namespace ts {
namespace {

// A car at the origin with one indicator lamp and lamp body per side, and a target object.
struct Indicator : ::testing::Test {
    std::unique_ptr<Engine> engine;
    GameObject *car = nullptr, *target = nullptr, *leftLamp = nullptr, *rightLamp = nullptr;
    Light *left = nullptr, *right = nullptr;
    UiRect* arrow = nullptr;
    DirectionIndicator* indicator = nullptr;

    // A fresh engine each time, so a table of cases can boot one scene per case.
    void Boot(float car_yaw, glm::vec3 target_at) {
        engine = std::make_unique<Engine>(EngineConfig{7});
        engine->scenes().Register(
            {"Test", [this, car_yaw, target_at](Scene& s) {
                 car = &s.CreateObject("Car");
                 car->transform().SetEulerAngles({0.f, car_yaw, 0.f});
                 left = &s.CreateObject("LeftLight", &car->transform()).AddComponent<Light>();
                 right = &s.CreateObject("RightLight", &car->transform()).AddComponent<Light>();
                 leftLamp = &s.CreateObject("LeftLamp", &car->transform());
                 rightLamp = &s.CreateObject("RightLamp", &car->transform());
                 arrow = &s.CreateObject("Arrow").AddComponent<UiRect>();
                 target = &s.CreateObject("Target");
                 target->transform().SetPosition(target_at);
                 indicator = &car->AddComponent<DirectionIndicator>();
                 indicator->leftLights = {left};
                 indicator->rightLights = {right};
                 indicator->leftLamps = {leftLamp};
                 indicator->rightLamps = {rightLamp};
                 indicator->arrow = arrow;
             }});
        ASSERT_TRUE(engine->Boot("Test"));
        Frames(1);
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    bool LeftShown() const { return left->enabled() && leftLamp->activeSelf(); }
    bool RightShown() const { return right->enabled() && rightLamp->activeSelf(); }
    bool AnyShown() const {
        return left->enabled() || right->enabled() || leftLamp->activeSelf() || rightLamp->activeSelf();
    }
};

TEST_F(Indicator, NothingShowsBeforeItIsSwitchedOn) {
    Boot(0.f, {-5.f, 0.f, 5.f});
    indicator->SetTarget(&target->transform());
    Frames(2);
    EXPECT_FALSE(AnyShown());
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

struct SideCase {
    float car_yaw;
    glm::vec3 target;
    int side;
};

TEST_F(Indicator, TheSideFollowsTheTargetInTheCarsOwnAxes) {
    const SideCase cases[] = {
        {0.f, {-5.f, 0.f, 5.f}, -1},    // ahead on the left
        {0.f, {5.f, 0.f, 5.f}, +1},     // ahead on the right
        {0.f, {1.f, 3.f, 10.f}, 0},     // within the straight-ahead cone, height ignored
        {0.f, {-1.5f, 0.f, 10.f}, 0},   // 8.5 degrees to the left
        {0.f, {-2.f, 0.f, 10.f}, -1},   // 11.3 degrees to the left
        {0.f, {-3.f, 0.f, -10.f}, -1},  // behind on the left
        // Turned to face +X: its right is world -Z, so world axes would read these the wrong way.
        {90.f, {0.f, 0.f, -10.f}, +1},
        {90.f, {0.f, 0.f, 10.f}, -1},
        {90.f, {10.f, 0.f, 0.5f}, 0},
    };
    for (const SideCase& c : cases) {
        Boot(c.car_yaw, c.target);
        indicator->SetTarget(&target->transform());
        indicator->SetOn(true);
        Frames(1);
        SCOPED_TRACE(::testing::Message()
                     << "yaw " << c.car_yaw << " target " << c.target.x << "," << c.target.z);
        EXPECT_EQ(indicator->side(), c.side);
        EXPECT_EQ(LeftShown(), c.side < 0);
        EXPECT_EQ(RightShown(), c.side > 0);
        EXPECT_FALSE(c.side <= 0 && (right->enabled() || rightLamp->activeSelf()));
        EXPECT_FALSE(c.side >= 0 && (left->enabled() || leftLamp->activeSelf()));
    }
}

TEST_F(Indicator, BlinksTheTargetSideEveryIntervalAndSwitchingOffDarkensEverything) {
    Boot(0.f, {5.f, 0.f, 5.f});
    indicator->SetTarget(&target->transform());
    indicator->SetOn(true);
    EXPECT_TRUE(RightShown()) << "lit as soon as it is switched on";
    Frames(6);  // 0.3 s
    EXPECT_TRUE(RightShown());
    Frames(4);  // 0.5 s
    EXPECT_FALSE(RightShown());
    Frames(8);  // 0.9 s
    EXPECT_TRUE(RightShown());
    EXPECT_FALSE(left->enabled() || leftLamp->activeSelf()) << "the other side stays dark";

    // Moving the target across switches the blinking side at once.
    target->transform().SetPosition({-5.f, 0.f, 5.f});
    Frames(1);
    EXPECT_TRUE(LeftShown());
    EXPECT_FALSE(right->enabled() || rightLamp->activeSelf());

    indicator->SetOn(false);
    EXPECT_FALSE(indicator->isOn());
    EXPECT_FALSE(AnyShown());
    Frames(20);
    EXPECT_FALSE(AnyShown()) << "stays dark while off";
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

TEST_F(Indicator, TheArrowTurnsTowardsTheTargetRelativeToTheHeading) {
    // Facing +X with the target at world -Z: a quarter turn to the right, so the arrow turns
    // clockwise, which is a negative angle about the screen normal.
    Boot(90.f, {0.f, 0.f, -10.f});
    indicator->SetTarget(&target->transform());
    indicator->SetOn(true);
    Frames(1);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_NEAR(indicator->bearing(), 90.f, 1e-3f);
    const glm::vec3 up = arrow->transform().localRotation() * glm::vec3(0.f, 1.f, 0.f);
    EXPECT_NEAR(up.x, 1.f, 1e-4f) << "screen up turned to the right";
    EXPECT_NEAR(up.y, 0.f, 1e-4f);
}

TEST_F(Indicator, ADestroyedTargetLeavesItDarkAndHarmless) {
    Boot(0.f, {5.f, 0.f, 5.f});
    indicator->SetTarget(&target->transform());
    indicator->SetOn(true);
    Frames(1);
    ASSERT_TRUE(RightShown());
    engine->activeScene().Destroy(*target);
    Frames(3);
    EXPECT_FALSE(indicator->target);
    EXPECT_EQ(indicator->side(), 0);
    EXPECT_FALSE(AnyShown());
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    indicator->SetTarget(nullptr);
    indicator->SetOn(true);
    Frames(10);
    EXPECT_FALSE(AnyShown());
}

}  // namespace
}  // namespace ts
