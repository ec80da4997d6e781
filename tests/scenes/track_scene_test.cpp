#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/checkpoint_manager.h"
#include "assets/meshes/world_pieces.h"
#include "content/car_figures.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "scenes/driving/road_chain.h"
#include "scenes/driving/track_catalogue.h"
#include "scenes/game_scenes.h"
#include "vehicles/smart_car_controller.h"

namespace ts {
namespace {

TEST(TrackLayout, EveryCourseClosesWithoutCrossingItselfAndHasEightCheckpoints) {
    for (const TrackInfo& info : TrackCatalogue()) {
        const std::vector<LaidPiece> laid = LayRoad(info.layout);
        ASSERT_EQ(laid.size(), info.layout.size()) << info.name;
        EXPECT_TRUE(IsClosed(laid)) << info.name;
        // Points of the centre line more than a few pieces apart along the road keep two road
        // widths between them, so no stretch of road overlaps another.
        const std::vector<glm::vec3> line = CentreLine(laid, 4);
        const size_t n = line.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 8; j < n; ++j) {
                if (n - (j - i) < 8) continue;
                EXPECT_GT(glm::distance(line[i], line[j]), 2.f * kRoadWidth) << info.name << " " << i << " " << j;
            }
        EXPECT_GE(info.checkpointPieces.size() + 1, 8u) << info.name;
        for (int piece : info.checkpointPieces) EXPECT_LT(piece, static_cast<int>(laid.size())) << info.name;
    }
}

TEST(TrackLayout, CurvesTurnTheWayTheirLetterSays) {
    const std::vector<LaidPiece> right = LayRoad("R");
    EXPECT_NEAR(right[0].end.position.x, kCurveRadius, 1e-4);
    EXPECT_NEAR(right[0].end.position.z, kCurveRadius, 1e-4);
    EXPECT_FLOAT_EQ(right[0].end.yaw, 90.f);
    const std::vector<LaidPiece> left = LayRoad("SL");
    EXPECT_NEAR(left[1].end.position.x, -kCurveRadius, 1e-4);
    EXPECT_NEAR(left[1].end.position.z, kRoadLength + kCurveRadius, 1e-4);
    EXPECT_FLOAT_EQ(left[1].end.yaw, -90.f);
    EXPECT_EQ(LayRoad("SxS").size(), 2u) << "an unknown letter is skipped";
}

// A track scene, built headless with the real scenes, on a store a test may fill first.
struct TrackScene : ::testing::Test {
    Engine engine{EngineConfig{5}};

    void Boot(const std::string& name = "Track1") {
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.Boot(name));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    Scene& scene() { return engine.activeScene(); }
    GameObject* Player() { return scene().FindWithTag("Player"); }
    CheckpointManager& Manager() { return *scene().Find("Checkpoints")->GetComponent<CheckpointManager>(); }
    // Puts the car just before a checkpoint, moving through it.
    void DriveThrough(GameObject& gate) {
        GameObject* car = Player();
        Rigidbody* body = car->GetComponent<Rigidbody>();
        const glm::vec3 forward = gate.transform().forward();
        car->transform().SetPosition(gate.transform().position() - forward * 4.f + glm::vec3(0.f, 0.05f, 0.f));
        car->transform().SetRotation(gate.transform().rotation());
        body->SetVelocity(forward * 10.f);
        Frames(60);
    }
};

TEST_F(TrackScene, TheConfirmedCarArrivesWithItsStagesAndOnlyTheFirstCheckpointShows) {
    engine.store().WriteInt(keys::kCarSelected, 2);
    engine.store().WriteInt(keys::StageSelected(2, keys::Stage::Engine), 2);
    engine.store().WriteInt(keys::StageSelected(2, keys::Stage::Turbo), 3);
    Boot();
    GameObject* car = Player();
    ASSERT_NE(car, nullptr);
    SmartCarController* controller = car->GetComponent<SmartCarController>();
    ASSERT_NE(controller, nullptr);
    // The muscle car's 410 N·m and turbo stage 3's 182, through the one gear to two rear wheels.
    EXPECT_FLOAT_EQ(controller->maxMotorTorque, (410.f + 182.f) * kSimpleGearRatio / 2.f);
    EXPECT_FLOAT_EQ(controller->PerformanceMultiplier, 1.5f);

    CheckpointManager& manager = Manager();
    ASSERT_GE(manager.checkpoints.size(), 8u);
    for (size_t i = 0; i < manager.checkpoints.size(); ++i)
        EXPECT_EQ(manager.checkpoints[i]->activeSelf(), i == 0) << i;

    // Settled on its springs, the car stands still on the road.
    Frames(120);
    const glm::vec3 rest = car->transform().position();
    Frames(120);
    EXPECT_LT(glm::distance(car->transform().position(), rest), 0.02f);
    for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>()) EXPECT_TRUE(wheel->isGrounded());
}

TEST_F(TrackScene, ThrottleDrivesTheCarDownTheStartStraight) {
    Boot();
    GameObject* car = Player();
    ASSERT_NE(car, nullptr);
    Frames(60);
    const glm::vec3 start = car->transform().position();
    engine.input().FeedKey(KeyCode::W, true);
    Frames(240);
    engine.input().FeedKey(KeyCode::W, false);
    SmartCarController* controller = car->GetComponent<SmartCarController>();
    EXPECT_GT(controller->Speed, 30.f);
    const glm::vec3 moved = car->transform().position() - start;
    EXPECT_GT(glm::dot(moved, car->transform().forward()), 15.f);
    EXPECT_NEAR(car->transform().position().y, start.y, 0.1f) << "the car stays on its wheels";
}

TEST_F(TrackScene, PassingEveryCheckpointShowsTheFinishAndKeepsTheBestTime) {
    Boot("Track2");
    CheckpointManager& manager = Manager();
    const std::vector<Ref<GameObject>> gates = manager.checkpoints;
    for (size_t i = 0; i < gates.size(); ++i) {
        ASSERT_TRUE(gates[i]->activeSelf()) << "checkpoint " << i << " is due";
        DriveThrough(*gates[i]);
    }
    EXPECT_TRUE(manager.finished());
    GameObject* panel = scene().FindIncludingInactive("FinishPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    const float best = engine.store().ReadFloat(keys::TrackBestTime(1), 0.f);
    EXPECT_GT(best, 0.f);
    EXPECT_FALSE(Player()->GetComponent<SmartCarController>()->acceptInput);
}

}  // namespace
}  // namespace ts
