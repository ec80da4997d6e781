/*
 * Checks that a statistics screen shows the counts kept in the store. The fixture fills the store,
 * boots a scene in which each label and the experience bar is wired to the component, and runs one
 * frame; the tests then read the widgets. Later changes to the store are followed by an explicit
 * LoadState call before the widgets are read again.
 */
#include "activities/statistics.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

struct Stats : ::testing::Test {
    Engine engine{EngineConfig{2}};
    Statistics* stats = nullptr;
    Text *passed = nullptr, *failed = nullptr, *levels = nullptr, *collisions = nullptr, *scores = nullptr,
         *xpText = nullptr;
    Slider* xp = nullptr;

    void Boot(std::function<void(PersistentStore&)> fill = {}) {
        // The values must be written before the boot for the first display to find them. An empty
        // function leaves the store as it is.
        if (fill) fill(engine.store());
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      // The helper holds the scene by reference, so it must not
                                      // outlive this builder call.
                                      auto label = [&s](const char* name) {
                                          return &s.CreateObject(name).AddComponent<Text>();
                                      };
                                      passed = label("TotalPassed");
                                      failed = label("TotalFailed");
                                      levels = label("PassedLevels");
                                      collisions = label("TotalCollisions");
                                      scores = label("TotalScores");
                                      xpText = label("LevelXpText");
                                      xp = &s.CreateObject("LevelXP").AddComponent<Slider>();
                                      // This maximum is the upper limit that the clamping test
                                      // relies on.
                                      xp->maxValue = 100.f;
                                      xp->interactable = false;  // a display, as on the screen
                                      stats = &s.CreateObject("Statistics").AddComponent<Statistics>();
                                      stats->TotalPassed = passed;
                                      stats->TotalFailed = failed;
                                      stats->PassedLevels = levels;
                                      stats->TotalCollisions = collisions;
                                      stats->TotalScores = scores;
                                      stats->levelXpTXT = xpText;
                                      stats->levelXP = xp;
                                  }});
        // A failed ASSERT_TRUE returns from the function it stands in, which is why Boot has to
        // return void.
        ASSERT_TRUE(engine.Boot("Test"));
        engine.Frame(1.f / 60);
    }
};

TEST_F(Stats, AFreshStoreShowsZeroEverywhere) {
    Boot();
    for (Text* t : {passed, failed, levels, collisions}) EXPECT_EQ(t->text, "0");
    EXPECT_EQ(scores->text, "0 $");
    EXPECT_EQ(xp->value(), 0.f);
    EXPECT_EQ(xpText->text, "0");
}

TEST_F(Stats, ShowsTheStoredCountsAndReloadsOnRequest) {
    Boot([](PersistentStore& store) {
        store.WriteInt(keys::kTotalPassed, 12);
        store.WriteInt(keys::kTotalFailed, 3);
        store.WriteInt(keys::kPassedLevels, 7);
        store.WriteInt(keys::kTotalCollisions, 41);
        // The scores label takes its number from the coins key and adds the dollar sign.
        store.WriteInt(keys::kCoins, 2500);
        store.WriteInt(keys::kLevelXp, 25);
    });
    EXPECT_EQ(passed->text, "12");
    EXPECT_EQ(failed->text, "3");
    EXPECT_EQ(levels->text, "7");
    EXPECT_EQ(collisions->text, "41");
    EXPECT_EQ(scores->text, "2500 $");
    EXPECT_EQ(xpText->text, "25");
    engine.store().WriteInt(keys::kTotalPassed, 13);
    stats->LoadState();
    EXPECT_EQ(passed->text, "13");
}

TEST_F(Stats, ExperienceShowsClampedToTheBarInPlainNumbers) {
    struct Case {
        // Each case is a function, not a number, because the same key is written as an integer in
        // two cases and as a float in the third.
        std::function<void(PersistentStore&)> store;
        const char* shown;
    };
    const Case cases[] = {
        {[](PersistentStore& st) { st.WriteInt(keys::kLevelXp, 150); }, "100"},
        {[](PersistentStore& st) { st.WriteInt(keys::kLevelXp, -20); }, "0"},
        {[](PersistentStore& st) { st.WriteFloat(keys::kLevelXp, 12.5f); }, "12.5"},
    };
    // One boot serves all the cases: each overwrites the key left by the one before, and LoadState
    // has to replace the earlier reading.
    Boot();
    for (const Case& c : cases) {
        c.store(engine.store());
        stats->LoadState();
        EXPECT_EQ(xpText->text, c.shown);
        // The expected bar value is parsed from the expected text, so bar and label must agree.
        // With 150 stored both read 100, with -20 both read 0.
        EXPECT_EQ(xp->value(), std::stof(c.shown));
    }
}

}  // namespace
}  // namespace ts
