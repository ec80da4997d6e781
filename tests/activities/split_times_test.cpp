/*
 * Checks the differences between a run's checkpoint times and those of the best run, from their
 * text form to a whole race. The fixture builds a track whose clock object holds the timer, the
 * splits and the finish, all pointing at one checkpoint manager. A race reloads that scene, runs
 * frames until the clock shows a wanted reading and then passes the next checkpoint. The best
 * splits live in the engine's store, so a later race in the same test is compared with an earlier
 * one.
 */
#include "activities/split_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "activities/race_finish.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// The difference is rounded to the nearest hundredth before its sign is chosen: -0.004 becomes
// 0.00 with no sign, while -0.006 becomes 0.01 with a minus. The minus is the character U+2212,
// not the ASCII hyphen. Seconds are not split into minutes, and NaN gives empty text.
TEST(SplitTimes, FormatsTheDifferenceWithItsSignInHundredths) {
    struct Case {
        float delta;
        const char* text;
    };
    for (const Case& c : {Case{-0.42f, "\u22120.42"}, Case{1.05f, "+1.05"}, Case{0.004f, "0.00"},
                          Case{-0.004f, "0.00"}, Case{-0.006f, "\u22120.01"}, Case{65.3f, "+65.30"},
                          Case{NAN, ""}})
        EXPECT_EQ(SplitTimes::FormatDelta(c.delta), c.text) << c.delta;
}

TEST(SplitTimes, KeepsItsSplitsAsTextAndDropsTextThatIsNotAList) {
    const std::vector<float> splits = {12.34f, 25.1f, 61.005f};
    const std::vector<float> back = SplitTimes::Decode(SplitTimes::Encode(splits));
    ASSERT_EQ(back.size(), splits.size());
    for (size_t i = 0; i < splits.size(); ++i) EXPECT_NEAR(back[i], splits[i], 0.0005f);
    // One bad entry drops the whole list, so "12,abc" does not yield 12. Falling times such as
    // "25,12" and a first split of zero are refused as well.
    for (const char* bad : {"", "12,abc", "25,12", "12,", ",12", "-1", "nan", "12;13", "0,1"})
        EXPECT_TRUE(SplitTimes::Decode(bad).empty()) << bad;
}

// A three-checkpoint race on track 1 with its clock, splits on a notice and the finish panel.
struct Splits : ::testing::Test {
    static constexpr int kTrack = 1;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{8});
    CheckpointManager* manager = nullptr;
    Timer* timer = nullptr;
    SplitTimes* splits = nullptr;
    Text* notice = nullptr;
    Text* listing = nullptr;

    void SetUp() override {
        // The builder sets the raw pointers again whenever the scene is built, so after a reload
        // they refer to the new scene's objects. Don't keep copies of them across two races.
        engine->scenes().Register({"Track2", [this](Scene& s) {
                                       GameObject& root = s.CreateObject("Checkpoints");
                                       manager = &root.AddComponent<CheckpointManager>();
                                       for (int i = 0; i < 3; ++i)
                                           manager->checkpoints.push_back(&s.CreateObject("Gate", &root.transform()));
                                       GameObject& clock = s.CreateObject("RaceTimer");
                                       timer = &clock.AddComponent<Timer>();
                                       notice = &s.CreateObject("SplitText").AddComponent<Text>();
                                       listing = &s.CreateObject("Listing").AddComponent<Text>();
                                       splits = &clock.AddComponent<SplitTimes>();
                                       splits->manager = manager;
                                       splits->timer = timer;
                                       splits->label = notice;
                                       splits->trackIndex = kTrack;
                                       RaceFinish& finish = clock.AddComponent<RaceFinish>();
                                       finish.manager = manager;
                                       finish.timer = timer;
                                       finish.trackIndex = kTrack;
                                       finish.splits = splits;
                                       finish.SplitsText = listing;
                                   }});
    }
    void Run(float seconds) {
        // Frames last 0.02 s, so 1.9 s is 95 frames. Rounding keeps a product that falls just
        // under a whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) engine->Frame(0.02f);
    }
    // Races with the given clock readings at the three checkpoints.
    void Race(std::vector<float> at) {
        engine->scenes().LoadScene("Track2");
        // These frames run before the first checkpoint because PassAt reads the timer and manager
        // of the newly loaded scene.
        engine->Frame(0.02f);
        engine->Frame(0.02f);
        for (float t : at) PassAt(t);
    }
    // Drives on until the clock reads `t` (a whole number of frames), then passes the due checkpoint.
    void PassAt(float t) {
        while (timer->Now() < t - 0.005f) engine->Frame(0.02f);
        // The checkpoint is passed by a direct call, with no car or collision involved. The loop
        // above stops 0.005 s early, a quarter of a frame, so a float sum just below the target
        // does not cost one frame more.
        manager->NextCheckpoint();
    }
    bool NoticeShown() const { return notice->gameObject().activeSelf(); }
    std::string Stored() const { return engine->store().ReadString(keys::TrackBestSplits(kTrack)); }
};

TEST_F(Splits, TheFirstRunShowsNoneAndKeepsItsSplitsWithTheBestTime) {
    ASSERT_TRUE(engine->Boot("Track2"));
    Race({10.f, 20.f, 30.f});
    EXPECT_FALSE(NoticeShown()) << "nothing to compare with yet";
    const std::vector<float> kept = SplitTimes::Decode(Stored());
    ASSERT_EQ(kept.size(), 3u);
    // The tolerance is a little wider than one frame of 0.02 s.
    EXPECT_NEAR(kept[0], 10.f, 0.03f);
    EXPECT_NEAR(kept[2], engine->store().ReadFloat(keys::TrackBestTime(kTrack)), 0.001f)
        << "the last split is the finish time";
}

TEST_F(Splits, ALaterRunShowsEachDifferenceForTwoSecondsInItsColour) {
    ASSERT_TRUE(engine->Boot("Track2"));
    Race({10.f, 20.f, 30.f});
    const std::string first = Stored();

    // Only the first of three checkpoints is passed, so the race stays open while the notice is
    // timed: 9.58 - 10 = -0.42.
    Race({9.58f});
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(notice->text, "\u22120.42");
    EXPECT_GT(notice->color.g, notice->color.r) << "ahead is green";
    Run(1.9f);
    EXPECT_TRUE(NoticeShown());
    // This brings the wait to 2.1 s, just over the notice's two seconds. The clock is then near
    // 11.68, still well short of the next reading.
    Run(0.2f);
    EXPECT_FALSE(NoticeShown()) << "gone after two seconds";
    PassAt(21.06f);
    EXPECT_EQ(notice->text, "+1.06");
    EXPECT_GT(notice->color.r, notice->color.g) << "behind is red";
    PassAt(31.f);
    EXPECT_EQ(notice->text, "+1.00");
    EXPECT_EQ(Stored(), first) << "a slower run keeps the best run's splits";
    // The finish panel lists every split against the best run's.
    EXPECT_EQ(listing->text, "CP 1   00 : 09 : 58   \u22120.42\nCP 2   00 : 21 : 06   +1.06\n"
                             "Finish   00 : 31 : 00   +1.00");

    // 29 s beats the stored 30 s, so this time the splits are replaced.
    Race({9.f, 19.f, 29.f});
    EXPECT_NE(Stored(), first) << "a new best time brings its splits";
    EXPECT_NEAR(SplitTimes::Decode(Stored())[0], 9.f, 0.03f);
}

TEST_F(Splits, StoredSplitsThatDoNotFitTheTrackCompareNothing) {
    // Written before the boot so that it is in the store when the scene starts. The first gate
    // alone could be compared with 5.000, yet a list of the wrong length is dropped as a whole.
    engine->store().WriteString(keys::TrackBestSplits(kTrack), "5.000,6.000");  // two, not three
    ASSERT_TRUE(engine->Boot("Track2"));
    Race({10.f});
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(splits->bestSplits().empty());
}

}  // namespace
}  // namespace ts
