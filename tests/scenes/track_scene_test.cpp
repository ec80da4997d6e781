#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/checkpoint_manager.h"
#include "activities/race_timer.h"
#include "kits/notify/notification.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "assets/meshes/world_pieces.h"
#include "content/car_figures.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/render_system.h"
#include "scenes/city/city_layout.h"
#include "scenes/driving/road_chain.h"
#include "scenes/driving/track_catalogue.h"
#include "scenes/game_scenes.h"
#include "vehicles/city/boat_changer.h"
#include "vehicles/fall_recovery.h"
#include "vehicles/smart_car_controller.h"
#include "world/change_environment.h"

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

// Tips first with the clock out of sight, then 3-2-1-GO!: the gas held all along moves the car only
// from "GO!", and the clock counts from there.
TEST_F(TrackScene, TheCountdownHoldsTheCarUntilGoAndThenTheThrottleDrivesIt) {
    Boot();
    GameObject* car = Player();
    ASSERT_NE(car, nullptr);
    const glm::vec3 start = car->transform().position();
    auto text = [&](const char* name) { return scene().Find(name)->GetComponent<Text>()->text; };
    engine.input().FeedKey(KeyCode::W, true);
    Frames(60);
    EXPECT_TRUE(scene().Find("DrivingTips")->GetComponent<Notification>()->isOpen());
    EXPECT_FALSE(scene().FindIncludingInactive("RaceTopBar")->activeSelf()) << "tips never over the clock";
    Frames(150);  // 3.5 s: the count has begun
    EXPECT_FALSE(scene().Find("DrivingTips")->GetComponent<Notification>()->isOpen());
    EXPECT_TRUE(scene().Find("RaceTopBar")->activeSelf());
    EXPECT_EQ(text("CountdownText"), "3");
    Frames(120);
    EXPECT_EQ(text("CountdownText"), "1");
    EXPECT_LT(glm::distance(car->transform().position(), start), 0.1f) << "held until GO!";
    EXPECT_EQ(text("TimerText"), "00 : 00 : 00");
    Frames(60);
    EXPECT_EQ(text("CountdownText"), "GO!");
    Frames(240);
    engine.input().FeedKey(KeyCode::W, false);
    SmartCarController* controller = car->GetComponent<SmartCarController>();
    EXPECT_GT(controller->Speed, 30.f);
    const glm::vec3 moved = car->transform().position() - start;
    EXPECT_GT(glm::dot(moved, car->transform().forward()), 15.f);
    EXPECT_NEAR(car->transform().position().y, start.y, 0.1f) << "the car stays on its wheels";
    const float clock = scene().Find("RaceTimer")->GetComponent<Timer>()->timecount;
    EXPECT_NEAR(clock, 10.55f - 6.f, 0.1f) << "counted from GO! at 6 s";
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

namespace ts {
namespace {

// A driving scene in an engine of its own, run past a race's countdown.
struct DrivingScene {
    Engine engine{EngineConfig{5}};
    bool booted = false;
    explicit DrivingScene(const std::string& name) {
        RegisterGameScenes(engine);
        booted = engine.Boot(name);
        if (booted) Frames(420);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
};

// Every driving scene's pause menu holds the world while it is open and lets go on Resume; Escape
// and the gamepad's Start open it.
TEST_F(TrackScene, ThePauseMenuHoldsTheWorldInEveryDrivingSceneUntilResume) {
    for (const char* name : {"Track1", "City", "DrivingSchool", "Parking"}) {
        for (KeyCode key : {KeyCode::Escape, KeyCode::JoystickStart}) {
            SCOPED_TRACE(std::string(name) + (key == KeyCode::Escape ? " Escape" : " Start"));
            DrivingScene run(name);
            ASSERT_TRUE(run.booted);
            Engine& fresh = run.engine;
            auto frames = [&run](int n) { run.Frames(n); };
            Scene& s = fresh.activeScene();
            GameObject* mover = s.FindWithTag("Player");
            if (!mover) mover = s.FindWithTag("Bus");
            ASSERT_NE(mover, nullptr);
            fresh.input().FeedKey(KeyCode::W, true);
            frames(30);
            fresh.input().FeedKey(key, true);
            frames(1);
            fresh.input().FeedKey(key, false);
            frames(1);
            GameObject* menu = s.FindIncludingInactive("PauseMenu");
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->activeInHierarchy());
            Timer* timer = s.Find("RaceTimer") ? s.Find("RaceTimer")->GetComponent<Timer>() : nullptr;
            const float clock = timer ? timer->timecount : 0.f;
            const glm::vec3 at = mover->transform().position();
            frames(240);
            EXPECT_EQ(glm::distance(mover->transform().position(), at), 0.f) << "the car holds still";
            if (timer) EXPECT_EQ(timer->timecount, clock) << "the race clock holds";
            EXPECT_EQ(fresh.time().timeScale, 0.f);
            // Resume lets the world go on.
            menu->transform().Find("PauseBox/ResumeButton")->gameObject().GetComponent<Button>()->onClick.Invoke();
            frames(60);
            EXPECT_FALSE(menu->activeInHierarchy());
            EXPECT_EQ(fresh.time().timeScale, 1.f);
            if (timer) EXPECT_GT(timer->timecount, clock + 0.9f);
            fresh.input().FeedKey(KeyCode::W, false);
        }
    }
}

// Leaving from the pause menu leaves no hold behind: the next scene runs.
TEST_F(TrackScene, LeavingFromThePauseMenuLetsTheNextSceneRun) {
    Boot();
    Frames(10);
    engine.input().FeedKey(KeyCode::Escape, true);
    Frames(1);
    engine.input().FeedKey(KeyCode::Escape, false);
    Frames(2);
    ASSERT_EQ(engine.time().timeScale, 0.f);
    scene().FindIncludingInactive("PauseMenu")->transform().Find("PauseBox/PauseGarageButton")
        ->gameObject().GetComponent<Button>()->onClick.Invoke();
    for (int i = 0; i < 300 && engine.activeScene().name() != "Garage"; ++i) Frames(1);
    EXPECT_EQ(engine.activeScene().name(), "Garage");
    EXPECT_EQ(engine.time().timeScale, 1.f);
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// Driven off the edge of the world on every track and in the city, the car is back on the road
// within 5 s: at the last checkpoint passed on a track, on the nearest street in the city, at rest,
// facing along the road, with a notice. Fallen below the world, the same.
TEST_F(TrackScene, ACarDrivenOffTheWorldIsBackOnTheRoadWithinFiveSeconds) {
    std::vector<std::string> scenes;
    for (const TrackInfo& info : TrackCatalogue()) scenes.push_back(info.sceneName);
    scenes.push_back("City");
    for (const std::string& name : scenes) {
        for (bool fall : {false, true}) {
            SCOPED_TRACE(name + (fall ? ": fallen below" : ": driven off the edge"));
            DrivingScene run(name);
            ASSERT_TRUE(run.booted);
            Engine& fresh = run.engine;
            auto frames = [&run](int n) { run.Frames(n); };
            Scene& s = fresh.activeScene();
            GameObject* car = s.FindWithTag("Player");
            ASSERT_NE(car, nullptr);
            Rigidbody* body = car->GetComponent<Rigidbody>();
            GameObject* gates = s.Find("Checkpoints");
            CheckpointManager* manager = gates ? gates->GetComponent<CheckpointManager>() : nullptr;
            if (manager) {
                // Through the first gate, so the last checkpoint passed is that one.
                GameObject& gate = *manager->checkpoints[0];
                car->transform().SetPosition(gate.transform().position() - gate.transform().forward() * 4.f +
                                             glm::vec3(0.f, 0.05f, 0.f));
                car->transform().SetRotation(gate.transform().rotation());
                body->SetVelocity(gate.transform().forward() * 10.f);
                frames(60);
                ASSERT_EQ(manager->currentCheckpoint, 1);
            }
            // Heading east at the rim hills, gas held; or dropped under the ground.
            car->transform().SetPosition(fall ? glm::vec3(20.f, -30.f, 20.f) : glm::vec3(395.f, 6.f, 10.f));
            car->transform().SetEulerAngles({0.f, 90.f, 0.f});
            body->SetVelocity(fall ? glm::vec3(0.f, -10.f, 0.f) : glm::vec3(25.f, 0.f, 0.f));
            fresh.input().FeedControlAxis("Vertical", 1.f);
            FallRecovery* recovery = s.Find("FallRecovery")->GetComponent<FallRecovery>();
            int frame = 0;
            for (; frame < 300 && recovery->recoveries == 0; ++frame) frames(1);
            fresh.input().FeedControlAxis("Vertical", 0.f);
            ASSERT_EQ(recovery->recoveries, 1) << "not back within 5 s";
            EXPECT_LT(std::abs(car->transform().position().x), 300.f) << "never left through the fence";
            EXPECT_LT(glm::length(body->velocity()), 0.01f) << "at rest";
            EXPECT_TRUE(s.Find("DrivingCanvas/HudNotices/RecoveryText")) << "the notice shows";
            const glm::vec3 at = car->transform().position();
            if (manager) {
                const Transform& gate = manager->checkpoints[0]->transform();
                EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(gate.position().x, gate.position().z)), 0.5f);
                EXPECT_GT(glm::dot(car->transform().forward(), gate.forward()), 0.99f) << "facing along the road";
            } else {
                float yaw = car->transform().eulerAngles().y;
                const glm::vec3 street = city::NearestStreet(at, yaw);
                EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(street.x, street.z)), 0.5f);
            }
            // It settles on its wheels and stays there.
            frames(120);
            for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>()) EXPECT_TRUE(wheel->isGrounded());
            EXPECT_EQ(recovery->recoveries, 1);
        }
    }
}

// Water ends a drive: on Harbour Loop a car driven into the sea is held back hard and, within a
// couple of seconds, back at the last checkpoint at rest; off the city's quay the amphibious car
// floats as a boat (never on the bed), and turned back into a car out there it sinks and comes back
// on the nearest street.
TEST_F(TrackScene, ACarDrivenIntoDeepWaterIsBackOnTheRoadWithinTwoSeconds) {
    {
        SCOPED_TRACE("Harbour Loop's sea");
        DrivingScene run("Track1");
        ASSERT_TRUE(run.booted);
        Scene& s = run.engine.activeScene();
        GameObject* car = s.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        Rigidbody* body = car->GetComponent<Rigidbody>();
        CheckpointManager* manager = s.Find("Checkpoints")->GetComponent<CheckpointManager>();
        GameObject& gate = *manager->checkpoints[0];
        car->transform().SetPosition(gate.transform().position() - gate.transform().forward() * 4.f +
                                     glm::vec3(0.f, 0.05f, 0.f));
        car->transform().SetRotation(gate.transform().rotation());
        body->SetVelocity(gate.transform().forward() * 10.f);
        run.Frames(60);
        ASSERT_EQ(manager->currentCheckpoint, 1);

        FallRecovery* recovery = s.Find("FallRecovery")->GetComponent<FallRecovery>();
        ASSERT_EQ(recovery->waters.size(), 1u);
        const FallRecovery::Water& sea = recovery->waters[0];
        const float shore = sea.centre.x - sea.halfSize.x;
        // Off the quay at 50 km/h, heading out to sea with the gas held.
        car->transform().SetPosition({shore - 2.f, 0.3f, 0.f});
        car->transform().SetEulerAngles({0.f, 90.f, 0.f});
        body->SetVelocity({14.f, 0.f, 0.f});
        run.engine.input().FeedControlAxis("Vertical", 1.f);
        float deepest = 0.f, slowest = 14.f;
        int frame = 0;
        for (; frame < 180 && recovery->recoveries == 0; ++frame) {
            run.Frames(1);
            deepest = std::max(deepest, recovery->waterDepth);
            if (recovery->recoveries == 0) slowest = std::min(slowest, glm::length(body->velocity()));
        }
        run.engine.input().FeedControlAxis("Vertical", 0.f);
        ASSERT_EQ(recovery->recoveries, 1) << "still in the sea after 3 s";
        EXPECT_GT(deepest, 0.35f) << "it went in over the hubs: the sea is deep";
        EXPECT_LT(slowest, 8.f) << "the water held it back";
        EXPECT_LT(car->transform().position().x, shore - 20.f) << "it drove no further than a few car lengths";
        EXPECT_EQ(recovery->lastPlace, "Checkpoint0");
        const glm::vec3 at = car->transform().position();
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z),
                                glm::vec2(gate.transform().position().x, gate.transform().position().z)),
                  0.5f);
        run.Frames(60);
        EXPECT_EQ(recovery->recoveries, 1) << "dry at the checkpoint";
        EXPECT_FLOAT_EQ(recovery->waterDepth, 0.f);
    }
    {
        SCOPED_TRACE("the city's harbour");
        DrivingScene run("City");
        ASSERT_TRUE(run.booted);
        Scene& s = run.engine.activeScene();
        GameObject* car = s.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        Rigidbody* body = car->GetComponent<Rigidbody>();
        BoatChanger* changer = car->GetComponent<BoatChanger>();
        ASSERT_NE(changer, nullptr) << "the player's car is the amphibious car";
        FallRecovery* recovery = s.Find("FallRecovery")->GetComponent<FallRecovery>();
        ASSERT_EQ(recovery->waters.size(), 1u);
        const float surface = recovery->waters[0].surface;
        // Off the quay, rolling north into the harbour, beside the jetty and clear of the ferry.
        const glm::vec3 quay = city::HarbourOrigin() + glm::vec3(-25.f, 0.2f, -3.f);
        car->transform().SetPosition(quay);
        car->transform().SetEulerAngles({0.f, 0.f, 0.f});
        body->SetVelocity({0.f, 0.f, 8.f});
        run.Frames(90);
        EXPECT_TRUE(changer->boatMode());
        EXPECT_EQ(recovery->recoveries, 0) << "a boat is not recovered";
        EXPECT_GT(car->transform().position().z, city::HarbourOrigin().z + 2.f) << "out on the water";
        EXPECT_GE(car->transform().position().y, surface - 0.3f) << "afloat, not on the bed";
        // A car again out on the water: it sinks, and is back on a street within two seconds.
        changer->ChangeCar();
        int frame = 0;
        for (; frame < 120 && recovery->recoveries == 0; ++frame) run.Frames(1);
        ASSERT_EQ(recovery->recoveries, 1) << "still in the harbour after 2 s";
        EXPECT_EQ(recovery->lastPlace, "street");
        const glm::vec3 at = car->transform().position();
        float yaw = car->transform().eulerAngles().y;
        const glm::vec3 street = city::NearestStreet(at, yaw);
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(street.x, street.z)), 0.5f);
        EXPECT_LT(at.z, city::HarbourOrigin().z) << "on land";
    }
}

TEST(CityLayout, TheNearestStreetIsTheRightHandLaneOfTheWayTheCarFaces) {
    const glm::vec3 j = city::JunctionAt(1, 1);
    struct Case {
        const char* what;
        glm::vec3 from;
        float yaw, want_yaw;
        glm::vec3 want;
    };
    const Case cases[] = {
        {"just east of a north-south street, heading north", j + glm::vec3(6.f, 0.f, 20.f), 10.f, 0.f,
         j + glm::vec3(2.f, 0.f, 20.f)},
        {"the same spot heading south", j + glm::vec3(6.f, 0.f, 20.f), 170.f, 180.f, j + glm::vec3(-2.f, 0.f, 20.f)},
        {"north of an east-west street, heading west", j + glm::vec3(25.f, 0.f, 5.f), -80.f, -90.f,
         j + glm::vec3(25.f, 0.f, 2.f)},
        {"far outside the grid comes back to its corner", glm::vec3(-900.f, 0.f, -900.f), 45.f, 0.f,
         city::JunctionAt(0, 0) + glm::vec3(2.f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float yaw = c.yaw;
        const glm::vec3 at = city::NearestStreet(c.from, yaw);
        EXPECT_NEAR(std::remainder(yaw - c.want_yaw, 360.f), 0.f, 1e-3f);
        EXPECT_LT(glm::distance(at, c.want), 1e-3f);
    }
}

// The tracks and the city reflect their own sky, drawn by the renderer: their day and dusk
// cubemaps are made only once a scene reflects a fixed picture, and then the variant's own. Each
// starts on its own variant (downtown at dusk).
TEST_F(TrackScene, DayAndDuskCubemapsAreMadeOnlyForAFixedPictureReflection) {
    std::vector<std::pair<std::string, bool>> scenes = {{"City", false}};
    for (const TrackInfo& info : TrackCatalogue())
        scenes.emplace_back(info.sceneName, info.scenery == TrackScenery::Downtown);
    for (const auto& [name, at_dusk] : scenes) {
        SCOPED_TRACE(name);
        Engine fresh{EngineConfig{5}};
        RegisterGameScenes(fresh);
        ASSERT_TRUE(fresh.Boot(name));
        fresh.Frame(1.f / 60);
        Scene& s = fresh.activeScene();
        ChangeEnvironment* change = s.Find("Environments")->GetComponent<ChangeEnvironment>();
        EXPECT_EQ(change->current(), at_dusk ? 1 : 0);
        RenderSettings& look = fresh.System<RenderSystem>().settings();
        for (int variant : {1, 0}) change->ChangeEnvironmentVoid(variant);
        EXPECT_EQ(look.reflection, nullptr);
        EXPECT_FALSE(fresh.resources().Load<Cubemap>("Env/DayCube"));
        EXPECT_FALSE(fresh.resources().Load<Cubemap>("Env/DuskCube"));

        look.environment = EnvironmentSource::Cubemap;
        change->ChangeEnvironmentVoid(1);
        ASSERT_NE(look.reflection, nullptr);
        EXPECT_EQ(look.reflection, fresh.resources().Load<Cubemap>("Env/DuskCube"));
        EXPECT_FALSE(fresh.resources().Load<Cubemap>("Env/DayCube"));
    }
}

}  // namespace
}  // namespace ts
