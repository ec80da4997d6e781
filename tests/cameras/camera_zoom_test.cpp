/*
 * Takes one camera through a zoom in, a zoom out and a stalled frame, feeding the Z key by hand
 * and reading the field of view after each run of frames. All three stages share one engine, so
 * each starts from the view the stage before it left.
 */
#include "cameras/camera_zoom.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace ts {
namespace {

constexpr float kFrame = 1.f / 60;

TEST(CameraZoom, HoldingZEasesTheViewToThirtyAndLettingGoEasesItBack) {
    Engine engine{EngineConfig{2}};
    Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
    engine.scenes().Register({"Road", [&](Scene& s) {
                                  GameObject& o = s.CreateObject("Camera");
                                  camera = &o.AddComponent<Camera>();
                                  camera->fieldOfView = 45.f;
                                  zoom = &o.AddComponent<CameraZoom>();
                              }});
    ASSERT_TRUE(engine.Boot("Road"));
    engine.Frame(kFrame);
    EXPECT_EQ(zoom->Cam.get(), camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.f);

    engine.input().FeedKey(KeyCode::Z, true);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(zoom->FOW, 30.f);
    // One frame closes 3 * kFrame = 0.05 of the gap: 45 - 15 * 0.05 = 44.25.
    EXPECT_NEAR(camera->fieldOfView, 45.f - 15.f * kFrame * 3.f, 1e-4f);
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(camera->fieldOfView, 30.f, 0.01f);
    // Each frame leaves 0.95 of the gap, so the view nears 30 from above and must not dip below
    // it.
    EXPECT_GE(camera->fieldOfView, 30.f);

    engine.input().FeedKey(KeyCode::Z, false);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(zoom->FOW, 45.f);
    EXPECT_GT(camera->fieldOfView, 30.f);
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(camera->fieldOfView, 45.f, 0.01f);

    // A stalled frame lands on the aim instead of passing it.
    engine.input().FeedKey(KeyCode::Z, true);
    // 0.5 s * 3 is a share of 1.5; without a cap the view would end near 45 - 22.5 = 22.5.
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.f);
}

}  // namespace
}  // namespace ts
