/*
 * Checks that a recorded run is replayed as a second car in a driving scene, without counting as
 * the player, and that switching it off lasts into the next load. The fixture gives the engine a
 * temporary data folder, boots once to learn where the first gate stands, saves a run built around
 * that gate, then loads the scene again so that it starts with the file in place. The tests then
 * step the engine by fixed frames and inspect the scene's objects.
 */
#include "scenes/driving/race_ghost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "activities/checkpoint_manager.h"
#include "activities/ghost_file.h"
#include "core/store_keys.h"
#include "kits/driver/replay_driver.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/driving/ghost_car.h"
#include "scenes/driving/track_catalogue.h"
#include "scenes/game_scenes.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// The first track with a save folder holding a ghost that drives straight through the first gate
// two seconds after GO!.
struct RaceGhostScene : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("race_ghost_test_" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        EngineConfig config{5};
        config.data_dir = dir;
        engine = std::make_unique<Engine>(std::move(config));
        RegisterGameScenes(*engine);
    }
    void TearDown() override {
        // The engine goes before its data folder, so it is never left running on a deleted one.
        engine.reset();
        fs::remove_all(dir);
    }
    void Frames(float seconds) {
        // The cast drops any part frame: 0.1 s gives 6 frames, 1.5 s gives 90.
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine->Frame(1.f / 60);
    }
    // Boots once to find the first gate, then writes a ghost through it and boots again.
    void BootWithGhostThroughTheFirstGate() {
        ASSERT_TRUE(engine->Boot("Track1"));
        Frames(0.1f);
        // This reference points into the scene of the first boot, so the samples must be built
        // before LoadScene replaces it.
        const Transform& gate = engine->activeScene().Find("Checkpoints")->GetComponent<CheckpointManager>()
                                    ->checkpoints.front()->transform();
        GhostRun run;
        run.track = "Track1";
        run.car = 0;
        run.course = CourseFingerprint(TrackCatalogue().front().layout);
        for (int i = 0; i <= 40; ++i) {
            DriveSample s;
            s.time = 0.05f * static_cast<float>(i);
            // At 10 m/s the run starts 10 m before the gate (time 0), meets it at 1 s (sample 20)
            // and ends 10 m beyond it at 2 s (sample 40).
            s.position = gate.position() + gate.forward() * (10.f * s.time - 10.f);
            s.rotation = gate.rotation();
            run.recording.samples.push_back(s);
        }
        run.finishTime = 2.f;
        std::string error;
        ASSERT_TRUE(SaveGhost(dir, run, &error)) << error;
        engine->scenes().LoadScene("Track1");
        Frames(0.1f);
    }
    Scene& scene() { return engine->activeScene(); }
};

TEST_F(RaceGhostScene, TheGhostDrivesThroughAGateThatOnlyThePlayerCounts) {
    BootWithGhostThroughTheFirstGate();
    GameObject* ghost = scene().Find("GhostCar");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->tag(), "Player");
    EXPECT_EQ(ghost->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(ghost->GetComponentsInChildren<Collider>(true).empty()) << "it touches nothing";
    CheckpointManager& manager = *scene().Find("Checkpoints")->GetComponent<CheckpointManager>();
    const glm::vec3 gate = manager.checkpoints.front()->transform().position();
    Frames(6.f + 1.f);  // the tips and the count, then a second of race clock: at the gate
    EXPECT_LT(glm::distance(ghost->transform().position(), gate), 0.5f);
    // This runs past the last sample, which lies 10 m beyond the gate, hence the bound of 9.
    Frames(1.5f);
    EXPECT_GT(glm::distance(ghost->transform().position(), gate), 9.f) << "through it and on";
    EXPECT_EQ(manager.currentCheckpoint, 0);
    EXPECT_GT(ghost->GetComponent<GhostLook>()->turned(), 5);
}

TEST_F(RaceGhostScene, ThePauseMenuSwitchHidesTheGhostAtOnceAndForTheNextRace) {
    BootWithGhostThroughTheFirstGate();
    RaceGhost& race = *scene().Find("RaceGhost")->GetComponent<RaceGhost>();
    ASSERT_TRUE(race.ghostCar());
    race.Toggle();
    EXPECT_FALSE(race.ghostCar()->activeSelf());
    // The fallback is 1, so a switch that stored nothing would fail here.
    EXPECT_EQ(engine->store().ReadInt(keys::kGhostShown, 1), 0);
    EXPECT_EQ(race.switchLabel->text, "Ghost: Off");
    engine->scenes().LoadScene("Track1");
    Frames(0.1f);
    // Looked up afresh, because the load replaced the scene that held the first RaceGhost.
    RaceGhost& again = *scene().Find("RaceGhost")->GetComponent<RaceGhost>();
    ASSERT_TRUE(again.ghostCar());
    EXPECT_FALSE(again.ghostCar()->activeSelf());
    EXPECT_EQ(again.switchLabel->text, "Ghost: Off");
}

}  // namespace
}  // namespace ts
