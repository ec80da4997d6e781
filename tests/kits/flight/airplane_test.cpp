/*
 * Flies a small plane in a bare scene to check lift and thrust, then the keyboard mapping.
 * AirplaneAxis turns keys into the pitch, roll, yaw and throttle values of AirplaneController,
 * which moves the rigid body. The flight test switches the axis component off and sets the
 * throttle directly, while the key test runs both together.
 */
#include "kits/flight/airplane_controller.h"

#include <gtest/gtest.h>

#include "kits/flight/airplane_axis.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"

namespace ts {
namespace {

// A 1000 kg plane 100 m up, flying north at 40 m/s, level.
struct Sky {
    Engine engine{EngineConfig{1}};
    GameObject* plane = nullptr;
    Rigidbody* body = nullptr;
    AirplaneController* controller = nullptr;
    AirplaneAxis* axis = nullptr;

    Sky() {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      plane = &s.CreateObject("Plane");
                                      plane->transform().SetPosition({0, 100, 0});
                                      body = &plane->AddComponent<Rigidbody>();
                                      body->mass = 1000.f;
                                      plane->AddComponent<BoxCollider>().size = {8, 1, 6};
                                      controller = &plane->AddComponent<AirplaneController>();
                                      axis = &plane->AddComponent<AirplaneAxis>();
                                  }});
        engine.Boot("Test");
        Frames(1);
        body->SetVelocity({0, 0, 40});
    }
    void Frames(int n) {
        // A frame is 0.02 s, so the 50 frames used below make one second.
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
};

TEST(AirplaneController, FlyingFastEnoughHoldsItsHeightAndFallsWhenDisabled) {
    Sky flying;
    flying.controller->throttle = 1.f;
    flying.axis->SetEnabled(false);
    flying.Frames(50);
    EXPECT_GT(flying.plane->transform().position().y, 99.f);
    // At a steady 40 m/s the plane would cover 40 m in this second, so going further shows that
    // full throttle beats the drag.
    EXPECT_GT(flying.plane->transform().position().z, 40.f);

    Sky parked;
    parked.controller->SetEnabled(false);
    parked.axis->SetEnabled(false);
    parked.Frames(50);
    EXPECT_LT(parked.plane->transform().position().y, 96.f);  // about 4.9 m of free fall
}

TEST(AirplaneAxis, KeysPitchRollYawAndThrottle) {
    Sky t;
    Input& in = t.engine.input();
    in.FeedKey(KeyCode::S, true);
    in.FeedKey(KeyCode::D, true);
    in.FeedKey(KeyCode::E, true);
    in.FeedKey(KeyCode::LeftShift, true);
    t.Frames(50);
    EXPECT_EQ(t.controller->pitch, 1.f);
    EXPECT_EQ(t.controller->roll, 1.f);
    EXPECT_EQ(t.controller->yaw, 1.f);
    // One second of LeftShift brings the throttle to about half, while the other three keys are
    // already at full deflection.
    EXPECT_NEAR(t.controller->throttle, 0.5f, 0.02f);
    // Nose up, rolled right, yawed right.
    const glm::vec3 w = t.plane->transform().InverseTransformDirection(t.body->angularVelocity());
    // In the plane's own axes x points right, y up and z forward. A positive turn about x would
    // push the nose down and one about z would lift the right wing, so both are negative here.
    EXPECT_LT(w.x, 0.f);
    EXPECT_LT(w.z, 0.f);
    EXPECT_GT(w.y, 0.f);
    in.FeedKey(KeyCode::S, false);
    in.FeedKey(KeyCode::W, true);
    // One frame is enough to go from 1 to -1, so pitch is not eased in.
    t.Frames(1);
    EXPECT_EQ(t.controller->pitch, -1.f);
}

}  // namespace
}  // namespace ts
