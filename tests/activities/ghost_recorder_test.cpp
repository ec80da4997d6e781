/*
 * Drives a car body round a known circle, records it as a ghost and checks the recording against
 * an independent log of the same motion. Circler supplies both the force and the log, and stamps
 * positions on the race clock that also times the recorder's samples, so the two can be compared
 * by time. The first test finishes the race, then plays the recording in a second engine at three
 * frame rates. The second moves the car mid-run and checks that the recording marks a jump instead
 * of blending across the gap.
 */
#include "activities/ghost_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kits/driver/replay_driver.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace ts {
namespace {

constexpr float kRadius = 30.f;  // m
constexpr float kSpeed = 30.f;   // m/s: a tight bend taken fast, the hardest case for 20 samples a second

// Holds a floating body on a circle round the origin and logs where each physics step leaves it.
class Circler : public Component {
  public:
    Ref<Rigidbody> body;
    Ref<Timer> timer;
    std::vector<std::pair<float, glm::vec3>> path;  // race clock, position
    void FixedUpdate() override {
        const glm::vec3 p = body->position();
        const Time& time = engine().time();
        // The position is read before this step's force acts, so it is the result of the previous
        // step and is stamped one step back. With a 0.02 s step and a start time of 0, the step at
        // fixedTime 1.00 logs t = 0.98.
        if (timer->running)
            path.push_back({static_cast<float>(time.fixedTime - time.fixedDeltaTime - timer->starttime), p});
        // Centripetal force m·v²/r towards the origin: 1200 · 30 · 30 / 30 = 36000 N. Dropping y
        // keeps the force level, so the car stays at its starting height. The body must not stand
        // on the vertical axis through the origin, where the direction has no length to normalise.
        body->AddForce(-glm::normalize(glm::vec3(p.x, 0.f, p.z)) * (body->mass * kSpeed * kSpeed / kRadius));
    }
};

// The physics path at `t`, between the steps around it.
glm::vec3 PathAt(const std::vector<std::pair<float, glm::vec3>>& path, float t) {
    // Finds the first entry at or after `t`. The path must not be empty, since the fallback below
    // reads its last element.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].first >= t) {
            // Steps at 0.98 and 1.00 with t = 0.985 give f = 0.25. A `t` before the first entry
            // gives a negative f, which the clamp turns into the first position.
            const float f = (t - path[i - 1].first) / (path[i].first - path[i - 1].first);
            return glm::mix(path[i - 1].second, path[i].second, std::clamp(f, 0.f, 1.f));
        }
    // Past the last step the car is taken to stand where it was last logged.
    return path.back().second;
}

struct Recording : ::testing::Test {
    // The raw pointers below are filled in by the scene builder while Boot runs, so they are
    // usable only after SetUp.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{8});
    GhostRecorder* recorder = nullptr;
    Circler* circler = nullptr;
    CheckpointManager* manager = nullptr;
    Rigidbody* body = nullptr;
    Timer* timer = nullptr;

    void SetUp() override {
        engine->scenes().Register({"Track1", [this](Scene& s) {
                                       GameObject& root = s.CreateObject("Checkpoints");
                                       manager = &root.AddComponent<CheckpointManager>();
                                       // One checkpoint means that a single NextCheckpoint call is
                                       // the finish.
                                       manager->checkpoints.push_back(&s.CreateObject("Finish", &root.transform()));
                                       timer = &s.CreateObject("RaceTimer").AddComponent<Timer>();
                                       GameObject& car = s.CreateObject("Car");
                                       car.transform().SetPosition({kRadius, 1.f, 0.f});
                                       body = &car.AddComponent<Rigidbody>();
                                       body->useGravity = false;
                                       body->mass = 1200.f;
                                       body->interpolation = RigidbodyInterpolation::Interpolate;
                                       circler = &car.AddComponent<Circler>();
                                       circler->body = body;
                                       // The lambda reads `recorder` through `this` when the event
                                       // fires, so it does not matter that the pointer is still
                                       // null here. Creating the recorder before this line could
                                       // change the listener order.
                                       circler->timer = timer;
                                       // The race's finish hears the finish first and keeps the run at once.
                                       manager->onFinished.AddListener([this] { recorder->KeepAsBest(3.f); });
                                       recorder = &s.CreateObject("Ghost").AddComponent<GhostRecorder>();
                                       recorder->timer = timer;
                                       recorder->manager = manager;
                                       recorder->car = &car;
                                   }});
        ASSERT_TRUE(engine->Boot("Track1"));
        // At (30, 1, 0) the +z direction is tangent to the circle, so with the inward force the
        // car holds the radius.
        body->SetVelocity({0.f, 0.f, kSpeed});
    }
};

TEST_F(Recording, SamplesTheSimulatedPathAndReplaysItWithinCentimetresAtAnyFrameRate) {
    // Three seconds at 30 m/s is 90 m, a little under half a lap, and about 60 samples at 20 a
    // second.
    for (int i = 0; i < 180; ++i) engine->Frame(1.f / 60.f);
    manager->NextCheckpoint();  // the finish: one last sample where the car stands
    EXPECT_FALSE(recorder->recordingNow());
    const DriveRecording& run = recorder->recording();
    // Fatal on purpose: the checks below index samples 10 and 20.
    ASSERT_GT(run.samples.size(), 50u);
    // 20 a second of race clock, from the start.
    EXPECT_LT(run.samples.front().time, 0.021f);
    EXPECT_NEAR(run.samples[20].time - run.samples[10].time, 0.5f, 0.021f);
    EXPECT_NEAR(glm::distance(run.samples.back().position, body->position()), 0.f, 1e-4f);

    // The truth to the end: the finishing step's pose.
    circler->path.push_back({run.samples.back().time, body->position()});
    // One immutable copy is shared by the replays at all three frame rates.
    auto recording = std::make_shared<const DriveRecording>(run);
    for (float dt : {1.f / 24.f, 1.f / 60.f, 1.f / 144.f}) {
        // The replay on a clock of its own, at this frame rate.
        Engine replay(EngineConfig{9});
        ReplayDriver* driver = nullptr;
        // The driver's clock reads this variable by reference, so the loop below sets the replay
        // time directly. A double keeps the repeated additions of dt from drifting.
        double clock = 0.0;
        replay.scenes().Register({"Replay", [&](Scene& s) {
                                      driver = &s.CreateObject("GhostCar").AddComponent<ReplayDriver>();
                                      driver->recording = recording;
                                      driver->clock = [&clock] { return static_cast<float>(clock); };
                                  }});
        ASSERT_TRUE(replay.Boot("Replay"));
        float worst = 0.f;
        // The clock is set before Frame runs, so the driver's pose and PathAt are compared for the
        // same moment.
        for (clock = run.samples.front().time; clock < run.duration(); clock += dt) {
            replay.Frame(dt);
            const float t = static_cast<float>(clock);
            worst = std::max(worst, glm::distance(driver->transform().position(), PathAt(circler->path, t)));
        }
        EXPECT_LT(worst, 0.03f) << "frame time " << dt;
        // The loop has left the clock at or past the run's end, so this frame shows how the driver
        // behaves there.
        replay.Frame(dt);
        EXPECT_TRUE(driver->finished());
        EXPECT_EQ(driver->transform().position(), run.samples.back().position) << "it finishes where the run did";
    }
}

TEST_F(Recording, ACarPutElsewhereJumpsThereInsteadOfSlidingAcrossTheMap) {
    for (int i = 0; i < 60; ++i) engine->Frame(1.f / 60.f);
    const glm::vec3 before = body->position();
    // The car is on the circle at about 30 m from the origin, so this move is far longer than the
    // 1.5 m it covers between two samples.
    body->transform().SetPosition({-200.f, 1.f, 0.f});  // a recovery puts the car back elsewhere
    for (int i = 0; i < 30; ++i) engine->Frame(1.f / 60.f);
    const std::vector<DriveSample>& s = recorder->recording().samples;
    const auto jump = std::find_if(s.begin(), s.end(), [](const DriveSample& x) { return x.jump; });
    ASSERT_NE(jump, s.end());
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const DriveSample& x) { return x.jump; }), 1);
    // The sample before the jump exists because the car had already been recorded for a second.
    const DriveSample& held = *(jump - 1);
    // At 30 m/s an ordinary sample can lie up to 1.5 m behind the car, so one taken close to the
    // move is needed to stay within 1 m.
    EXPECT_LT(glm::distance(held.position, before), 1.f) << "the moment before the move is kept";
    // Between the two the replay stays put, then appears at the new place.
    const DriveSample mid = recorder->recording().At((held.time + jump->time) * 0.5f);
    // Exact equality: any blending at the halfway time would put the car far from both places.
    EXPECT_EQ(mid.position, held.position);
    EXPECT_LT(glm::distance(recorder->recording().At(jump->time).position, glm::vec3(-200.f, 1.f, 0.f)), 1.f);
}

}  // namespace
}  // namespace ts
