#include "cameras/smart_camera_controller.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "kits/driver/player_driver.h"

namespace ts {
namespace {

// A car tagged "Player" (moved by hand, no physics) and a rig that finds it on its own.
struct Chase {
    Engine engine{EngineConfig{9}};
    GameObject* car = nullptr;
    SmartCarController* controller = nullptr;
    SmartCameraController* rig = nullptr;

    Chase() {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      car = &s.CreateObject("Car");
                                      car->SetTag("Player");
                                      car->AddComponent<PlayerDriver>();
                                      controller = &car->AddComponent<SmartCarController>();
                                      rig = &s.CreateObject("Rig").AddComponent<SmartCameraController>();
                                  }});
        engine.Boot("Test");
    }
    void Step() { engine.Frame(engine.time().fixedDeltaTime); }
    Transform& Rig() { return rig->transform(); }
};

TEST(SmartCameraController, FindsThePlayerAndClosesAShareOfTheGapEachStep) {
    Chase c;
    c.car->transform().SetPosition({0, 0, 10});
    c.car->transform().SetEulerAngles({0, 90, 0});
    c.Step();  // the first step runs before the first Update has found the car
    EXPECT_EQ(c.rig->Car.get(), c.car);
    EXPECT_EQ(c.rig->controller.get(), c.controller);
    const float z = c.Rig().position().z;
    c.Step();
    // 0.02 s × 0.8 of the remaining distance.
    EXPECT_NEAR(c.Rig().position().z, z + (10 - z) * 0.016f, 1e-4f);
    EXPECT_GT(c.Rig().eulerAngles().y, 0.f);
    EXPECT_LT(c.Rig().eulerAngles().y, 90.f);
}

TEST(SmartCameraController, HoldingBLooksBackWhileTheCarDrivesOn) {
    Chase c;
    for (int i = 0; i < 50; ++i) {
        c.car->transform().SetPosition({0, 0, 0.3f * i});
        c.Step();
    }
    EXPECT_FALSE(c.rig->IsReversed);
    EXPECT_GT(glm::dot(c.Rig().forward(), glm::vec3(0, 0, 1)), 0.99f);

    c.engine.input().FeedKey(KeyCode::B, true);
    c.Step();
    c.Step();
    EXPECT_TRUE(c.rig->IsReversed);
    EXPECT_LT(glm::dot(c.Rig().forward(), glm::vec3(0, 0, 1)), -0.999f);

    c.engine.input().FeedKey(KeyCode::B, false);
    c.Step();
    c.Step();
    EXPECT_FALSE(c.rig->IsReversed);
}

// Whatever the car's heading, reversing looks straight out of its rear, and ending it looks ahead.
TEST(SmartCameraController, ReversingLooksOutOfTheRearOnEveryHeading) {
    for (float yaw : {0.f, 90.f, -135.f, 180.f, 250.f}) {
        SCOPED_TRACE(yaw);
        Chase c;
        c.car->transform().SetEulerAngles({0, yaw, 0});
        for (int i = 0; i < 400; ++i) c.Step();
        const glm::vec3 ahead = c.car->transform().forward();
        EXPECT_GT(glm::dot(c.Rig().forward(), ahead), 0.999f);
        c.controller->isReversed = true;
        for (int i = 0; i < 20; ++i) c.Step();
        EXPECT_LT(glm::dot(c.Rig().forward(), ahead), -0.999f);
        EXPECT_GT(c.Rig().up().y, 0.999f);
        c.controller->isReversed = false;
        c.Step();
        c.Step();
        EXPECT_GT(glm::dot(c.Rig().forward(), ahead), 0.999f);
    }
}

// A car put back somewhere else is followed at once, not swept after across the world; a car
// that merely drives away is followed by the glide.
TEST(SmartCameraController, ACarPutFarAwayIsJoinedAtOnce) {
    Chase c;
    c.Step();
    c.car->transform().SetPosition({0, 0, 30});
    c.car->transform().SetEulerAngles({0, 90, 0});
    c.Step();
    EXPECT_LT(c.Rig().position().z, 5.f) << "near: the glide";
    c.car->transform().SetPosition({300, 0, 200});
    c.Step();
    EXPECT_LT(glm::distance(c.Rig().position(), glm::vec3(300, 0, 200)), 1e-3f);
    EXPECT_GT(glm::dot(c.Rig().forward(), c.car->transform().forward()), 0.999f);
}

TEST(SmartCameraController, ACarRollingBackTurnsTheRigToo) {
    Chase c;
    c.controller->isReversed = true;  // no body: the flag stays as set
    c.Step();
    c.Step();
    EXPECT_TRUE(c.rig->IsReversed);
}

}  // namespace
}  // namespace ts
