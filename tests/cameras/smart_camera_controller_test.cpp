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
    // Within about a degree of a half turn about up.
    EXPECT_LT(glm::dot(c.Rig().forward(), glm::vec3(0, 0, 1)), -0.999f);

    c.engine.input().FeedKey(KeyCode::B, false);
    c.Step();
    c.Step();
    EXPECT_FALSE(c.rig->IsReversed);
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
