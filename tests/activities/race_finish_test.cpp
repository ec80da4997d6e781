/*
 * Runs a one-checkpoint race to its finish and checks what RaceFinish does with the result: the
 * stopped clock, the stored best time, the panel, the prize money and the score. Boot writes an
 * optional earlier record before it loads the track, and RaceFor then advances the clock and
 * passes the checkpoint. Results are read back both from the widgets and from the engine's store,
 * which has to survive a scene reload within one engine. The fixture's raw pointers are set again
 * whenever the track scene is built.
 */
#include "activities/race_finish.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/money.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// A one-checkpoint race on track 2 with its clock, the hidden finish panel and the driving
// controls; the finish logic sits on the canvas, which stays active.
struct Finish : ::testing::Test {
    // Counted from zero, so index 2 goes with the scene named Track3.
    static constexpr int kTrack = 2;
    // Held by pointer so that a test can replace the whole engine and start with an empty store.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{8});
    CheckpointManager* manager = nullptr;
    Timer* timer = nullptr;
    RaceFinish* finish = nullptr;
    GameObject *panel = nullptr, *controls = nullptr, *newBest = nullptr;
    Text *timeText = nullptr, *bestText = nullptr;

    void Boot(std::optional<float> stored_best = {}) {
        // Written before the scene loads, so the record is there whenever the finish logic first
        // reads it.
        if (stored_best) engine->store().WriteFloat(keys::TrackBestTime(kTrack), *stored_best);
        // The finish panel's garage button needs a scene of this name to go to.
        engine->scenes().Register({"Garage", [](Scene& s) { s.CreateObject("Showroom"); }});
        engine->scenes().Register(
            {"Track3", [this](Scene& s) {
                 GameObject& root = s.CreateObject("Checkpoints");
                 manager = &root.AddComponent<CheckpointManager>();
                 manager->checkpoints.push_back(&s.CreateObject("Gate", &root.transform()));
                 timer = &s.CreateObject("RaceTimer").AddComponent<Timer>();
                 GameObject& canvas = s.CreateObject("Canvas");
                 controls = &s.CreateObject("DriveControls", &canvas.transform());
                 panel = &s.CreateObject("FinishPanel", &canvas.transform());
                 timeText = &s.CreateObject("Time", &panel->transform()).AddComponent<Text>();
                 bestText = &s.CreateObject("Best", &panel->transform()).AddComponent<Text>();
                 newBest = &s.CreateObject("NewBest", &panel->transform());
                 Text& new_best_text = newBest->AddComponent<Text>();
                 panel->SetActive(false);
                 finish = &canvas.AddComponent<RaceFinish>();
                 finish->manager = manager;
                 finish->timer = timer;
                 finish->panel = panel;
                 finish->TimeText = timeText;
                 finish->BestTimeText = bestText;
                 finish->NewBestText = &new_best_text;
                 finish->trackIndex = kTrack;
                 finish->hideOnFinish = {controls};
             }});
        ASSERT_TRUE(engine->Boot("Track3"));
    }
    // Drives for about `seconds` and passes the only checkpoint.
    float RaceFor(float seconds) {
        // Three seconds are 150 frames of 0.02 s. The value returned is the race clock, which can
        // differ slightly from the seconds asked for, so the tests compare against it and not
        // against the request.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) engine->Frame(0.02f);
        manager->NextCheckpoint();
        return timer->timecount;
    }
    // Gives -1 when no time has been stored.
    float Stored() const { return engine->store().ReadFloat(keys::TrackBestTime(kTrack), -1.f); }
};

TEST_F(Finish, TheFirstFinishStopsTheClockStoresTheTimeAndShowsThePanel) {
    Boot();
    EXPECT_FALSE(panel->activeSelf());
    const float t = RaceFor(3.f);
    EXPECT_NEAR(t, 3.f, 0.05f);
    EXPECT_FALSE(timer->running);
    EXPECT_FLOAT_EQ(Stored(), t);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(newBest->activeSelf());
    EXPECT_EQ(timeText->text, Timer::Format(t));
    EXPECT_EQ(bestText->text, "Best " + Timer::Format(t));
    // Another second of frames shows that the clock has really stopped and was not just read
    // early.
    for (int i = 0; i < 50; ++i) engine->Frame(0.02f);
    EXPECT_FLOAT_EQ(timer->timecount, t) << "the clock stays at the finish";
}

// The record before the race, the length of the race in seconds and whether the new time should
// take the record's place.
struct BestCase {
    float stored;
    float race;
    bool replaced;
};

TEST_F(Finish, OnlyAFasterTimeOrNoUsableRecordReplacesTheBest) {
    const BestCase cases[] = {
        {10.f, 12.f, false},  // a slower finish keeps the record
        {10.f, 3.f, true},    // a faster one replaces it
        {0.f, 3.f, true},     // zero is no record
        {-5.f, 3.f, true},    // nor is a negative value
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << " raced " << c.race);
        // Each case gets a new engine, so no record or balance carries over from the case before.
        // Boot then points the fixture's members at the new scene.
        engine = std::make_unique<Engine>(EngineConfig{8});
        Boot(c.stored);
        const float t = RaceFor(c.race);
        EXPECT_EQ(finish->newBest(), c.replaced);
        EXPECT_EQ(newBest->activeSelf(), c.replaced);
        // A record that is kept must be untouched in the store, not rewritten with the slower
        // time.
        EXPECT_FLOAT_EQ(Stored(), c.replaced ? t : c.stored);
        EXPECT_EQ(bestText->text, "Best " + Timer::Format(c.replaced ? t : c.stored));
        EXPECT_EQ(timeText->text, Timer::Format(t));
    }
}

TEST_F(Finish, RestartReloadsTheTrackAndTheGarageButtonLeavesIt) {
    Boot();
    RaceFor(1.f);
    finish->Restart();
    // The scene change is checked after a frame has passed. The builder has then run again, so
    // `panel` and `finish` belong to the new race.
    engine->Frame(0.02f);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Track3");
    EXPECT_FALSE(panel->activeSelf()) << "a fresh race";
    finish->BackToGarage();
    engine->Frame(0.02f);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Garage");
}

TEST(RaceScore, IsAThousandAtParMoreWhenFasterAndNothingWithoutATime) {
    struct Case {
        float time, par;
        int score;
    };
    // The score is 1000 · par / time: 30 / 20 gives 1500 and 30 / 60 gives 500. A time or par of
    // zero or below scores nothing. One microsecond would give 3e10, more than an int holds, so
    // the result is capped at kMaxScore.
    const Case cases[] = {{30.f, 30.f, 1000},
                          {20.f, 30.f, 1500},
                          {60.f, 30.f, 500},
                          {0.f, 30.f, 0},
                          {30.f, 0.f, 0},
                          {-3.f, 30.f, 0},
                          {1e-6f, 30.f, RaceFinish::kMaxScore}};
    for (const Case& c : cases)
        EXPECT_EQ(RaceFinish::ScoreFor(c.time, c.par), c.score) << c.time << " " << c.par;
}

TEST_F(Finish, AFinishPaysItsPrizeAndANewBestItsBonusAndKeepsTheBestScore) {
    Boot();
    // Par equals the race length, which makes the expected score about 1000. With no stored record
    // this finish is also a new best and earns 1000 + 500.
    finish->parSeconds = 3.f;
    finish->prize = 1000;
    finish->bestBonus = 500;
    RaceFor(3.f);
    // Nothing was stored: the garage's starting balance is what the prize adds to.
    EXPECT_EQ(engine->store().ReadInt(keys::kMoney, -1), money::kStartMoney + 1500);
    EXPECT_EQ(finish->reward(), 1500);
    const int first = finish->score();
    // The clock may be off by 0.05 s, and 1000 · 3 / 2.95 is 1017, so a margin of 20 covers it.
    EXPECT_NEAR(first, 1000, 20);
    EXPECT_EQ(engine->store().ReadInt(keys::TrackScore(kTrack), -1), first);

    // A slower race pays the prize alone and leaves the better score stored.
    engine->store().WriteInt(keys::kMoney, 100);
    finish->Restart();
    engine->Frame(0.02f);
    // The reload built a new RaceFinish, so the values set before the first race have to be set
    // again.
    finish->parSeconds = 3.f;
    finish->prize = 1000;
    finish->bestBonus = 500;
    // Twice par scores about 500, below the first result. It is no new best either, so 100 grows
    // by the prize alone.
    RaceFor(6.f);
    EXPECT_EQ(engine->store().ReadInt(keys::kMoney, -1), 1100);
    EXPECT_LT(finish->score(), first);
    EXPECT_EQ(engine->store().ReadInt(keys::TrackScore(kTrack), -1), first);
}

}  // namespace
}  // namespace ts
