/*
 * Steps a whole engine through scene changes and checks when each change takes effect. A load is
 * requested between frames and carried out inside Engine::Frame, so the tests ask for a load, run
 * frames, then read the active scene, the journal and the prepare counter. TwoScenes registers two
 * scenes and boots the first before each of its tests. The last two tests build engines of their
 * own, for the store's commit at the end of a frame and for the clipping of an overlong frame.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {
using testing::Journal;

// Leaves a trace in the journal when its object is destroyed. The journal pointer is null until
// the scene builder sets it, after AddComponent has returned, hence the test in OnDestroy.
struct Marker : Component {
    Journal* j = nullptr;
    std::string id;
    void OnDestroy() override {
        if (j) j->Add(id + " destroyed");
    }
};

struct TwoScenes : ::testing::Test {
    Journal j;
    int prepared = 0;
    Engine engine{EngineConfig{1}};  // last: its teardown still records into the journal
    void SetUp() override {
        engine.scenes().Register({"Menu", [this](Scene& s) {
                                      auto& m = s.CreateObject("MenuThing").AddComponent<Marker>();
                                      m.j = &j;
                                      m.id = "menu";
                                  }});
        // The three prepare steps share one counter, so its final value tells how many of them
        // ran.
        engine.scenes().Register({"Garage",
                                  [this](Scene& s) { s.CreateObject("GarageThing"); },
                                  {[this] { ++prepared; }, [this] { ++prepared; }, [this] { ++prepared; }}});
        ASSERT_TRUE(engine.Boot("Menu"));
    }
};

TEST_F(TwoScenes, SynchronousLoadReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
    // Build indexes follow the order of registration: Menu is 0 and Garage is 1.
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    EXPECT_TRUE(engine.scenes().LoadScene("Garage"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menu") << "not before the frame ends";
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"menu destroyed"}));
    EXPECT_NE(engine.activeScene().Find("GarageThing"), nullptr);
    EXPECT_TRUE(engine.scenes().LoadSceneByIndex(0));
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
}

TEST_F(TwoScenes, UnknownSceneIsReportedAndTheCurrentSceneStays) {
    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    // With two scenes registered the valid indexes are 0 and 1, so 7 and -1 miss on either side.
    EXPECT_FALSE(engine.scenes().LoadSceneByIndex(7));
    EXPECT_FALSE(engine.scenes().LoadSceneByIndex(-1));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Menu");
    EXPECT_TRUE(log.Contains("'Nowhere' is not in the build"));
}

TEST_F(TwoScenes, AsynchronousLoadReportsProgressEveryFrameThenActivates) {
    auto op = engine.scenes().LoadSceneAsync("Garage");
    ASSERT_NE(op, nullptr);
    std::vector<float> seen;
    // The limit of ten frames keeps a load that never finishes from hanging the test.
    for (int frame = 0; frame < 10 && !op->isDone(); ++frame) {
        seen.push_back(op->progress());
        engine.Frame(1.f / 60);
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(prepared, 3);
    // One step per frame; the frame of the last step also activates the scene.
    ASSERT_EQ(seen.size(), 3u);
    // The values fit 0.9 * steps done / 3, so 1 is left for the moment the scene is active.
    EXPECT_FLOAT_EQ(seen[0], 0.f);
    EXPECT_FLOAT_EQ(seen[1], 0.3f);
    EXPECT_FLOAT_EQ(seen[2], 0.6f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage");
}

TEST_F(TwoScenes, ObjectMarkedToSurviveKeepsRunningAcrossLoads) {
    struct Music : Component {
        int updates = 0;
        void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
        void Update() override { ++updates; }
    };
    Music* music = &engine.activeScene().CreateObject("Music").AddComponent<Music>();
    // The raw pointer could not show that the object had died; the Ref can be tested after the
    // load.
    Ref<Music> ref = music;
    engine.Frame(1.f / 60);
    engine.scenes().LoadScene("Garage");
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    ASSERT_TRUE(ref);
    // One update before the load, one in the frame that performs it and one after it.
    EXPECT_EQ(ref->updates, 3);
    EXPECT_EQ(&ref->scene(), &engine.persistentScene());
    EXPECT_EQ(engine.activeScene().FindIncludingInactive("Music"), nullptr);
}

TEST(EngineStore, WritesOfAFrameAreCommittedAtItsEnd) {
    Engine engine;
    engine.scenes().Register({"S", [](Scene&) {}});
    engine.Boot("S");
    engine.store().WriteInt("Money", 45000);
    EXPECT_TRUE(engine.store().HasPending());
    engine.Frame(1.f / 60);
    EXPECT_FALSE(engine.store().HasPending());
    EXPECT_EQ(engine.store().ReadInt("Money"), 45000);
}

TEST(EngineTime, StallIsClippedAndRandomIsSeeded) {
    Engine a{EngineConfig{42}}, b{EngineConfig{42}};
    EXPECT_EQ(a.random().Range(0, 1000000), b.random().Range(0, 1000000));
    a.scenes().Register({"S", [](Scene&) {}});
    a.Boot("S");
    a.Frame(5.f);
    EXPECT_FLOAT_EQ(a.time().deltaTime, a.time().maximumDeltaTime);
    // The clock of real time takes the full 5 s although deltaTime is cut to its maximum.
    EXPECT_NEAR(a.time().realtimeSinceStartup, 5.0, 1e-6);
    EXPECT_EQ(a.time().frameCount, 1);
}

}  // namespace
}  // namespace ts
