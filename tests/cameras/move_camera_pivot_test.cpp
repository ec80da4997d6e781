/*
 * Checks that a camera pivot eases towards a chosen preset, eases back to its starting place and
 * ignores an index outside the list. The fixture builds a rig with the pivot as its child and runs
 * one frame, so each test begins with the starting position already recorded.
 */
#include "cameras/move_camera_pivot.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace ts {
namespace {

constexpr float kFrame = 1.f / 60;

struct Pivot : ::testing::Test {
    Engine engine{EngineConfig{6}};
    MoveCameraPivot* mover = nullptr;
    GameObject* pivot = nullptr;
    const glm::vec3 start{1.f, 2.f, 3.f};
    const glm::vec3 preset{5.f, 2.f, 3.f};

    void SetUp() override {
        engine.scenes().Register({"Garage", [this](Scene& s) {
                                      GameObject& rig = s.CreateObject("CameraRig");
                                      // The offset rig tells local from world space: a mover that
                                      // worked with world positions would be 10 off in x.
                                      rig.transform().SetPosition({10.f, 0.f, 0.f});
                                      pivot = &s.CreateObject("Pivot", &rig.transform());
                                      pivot->transform().SetLocalPosition(start);
                                      mover = &rig.AddComponent<MoveCameraPivot>();
                                      mover->CameraPivot = pivot;
                                      mover->Positions = {{0.f, 0.f, 0.f}, preset};
                                  }});
        ASSERT_TRUE(engine.Boot("Garage"));
        engine.Frame(kFrame);
    }
    glm::vec3 at() const { return pivot->transform().localPosition(); }
};

TEST_F(Pivot, GlidesTowardsAPresetAndBackToWhereItStarted) {
    EXPECT_EQ(mover->InitialPosition, start);
    EXPECT_EQ(mover->_Position, start);
    EXPECT_EQ(at(), start);

    mover->MoveCamPivot(1);
    engine.Frame(kFrame);
    // About 0.8 % of the way per frame at 60 frames per second.
    EXPECT_NEAR(at().x, 1.f + 4.f * 0.5f * kFrame, 1e-5f);
    for (int i = 0; i < 59; ++i) engine.Frame(kFrame);
    // Sixty frames in all, the one above and these 59, leave about 0.605 of the gap, or 2.42. A
    // constant speed would have left 2.
    const float left = 4.f * std::pow(1.f - 0.5f * kFrame, 60.f);
    EXPECT_NEAR(preset.x - at().x, left, 1e-3f);
    EXPECT_FLOAT_EQ(at().y, 2.f);

    mover->MoveCamPivotInizial();
    const float before = glm::distance(at(), start);
    for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
    // 600 frames leave under 1 % of the gap, so a tenth is a generous limit.
    EXPECT_LT(glm::distance(at(), start), before * 0.1f);
    EXPECT_GT(at().x, start.x);  // it never quite arrives
}

TEST_F(Pivot, APresetOutsideTheListIsRefused) {
    mover->MoveCamPivot(1);
    LogCapture log;
    // Two presets make 0 and 1 the valid indexes: 2 is the first one past the end, and -1 tests
    // the lower side.
    for (int i : {2, -1, 1000}) mover->MoveCamPivot(i);
    EXPECT_EQ(mover->_Position, preset);
    EXPECT_TRUE(log.Contains("no preset position 2"));
}

}  // namespace
}  // namespace ts
