/*
 * Drives coroutine sequences and delayed calls frame by frame and checks the exact frame in which
 * they go on. Components start a sequence, the frames advance it through its waits, and journal
 * lines or counters show how far it got. Sequences and delayed calls are tied to their owner, so
 * deactivating or destroying the object ends them. An active count of zero at the end shows that
 * the scheduler kept nothing behind.
 */
#include <gtest/gtest.h>

#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {
using testing::EngineFixture;
using testing::Journal;

struct Runner : Component {
    Journal* j = nullptr;
    // True only between LateUpdate and the next Update, so a sequence resumed too early in the
    // frame finds it false.
    bool late_seen = false;
    Sequence Steps() {
        j->Add("begin " + std::to_string(engine().time().frameCount));
        co_await NextFrame();
        j->Add("next " + std::to_string(engine().time().frameCount));
        co_await Seconds(0.5);
        j->Add("half second " + std::to_string(engine().time().frameCount));
        co_await Inner();
        j->Add("after inner");
        co_await EndOfFrame();
        j->Add(late_seen ? "end of frame after LateUpdate" : "end of frame too early");
    }
    Sequence Inner() {
        j->Add("inner");
        co_await NextFrame();
        j->Add("inner done");
    }
    void LateUpdate() override { late_seen = true; }
    void Update() override { late_seen = false; }
};

TEST(Sequences, RunToTheFirstWaitAtOnceThenFollowFramesSecondsAndNesting) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    Runner* r = nullptr;
    f.Boot([&](Scene& s) {
        r = &s.CreateObject("r").AddComponent<Runner>();
        r->j = &j;
    });
    f.Frames(1);  // frame 1
    r->StartSequence(r->Steps());
    // The first part has already run when StartSequence returns, with no frame in between.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"begin 1"}));
    f.Frames(1);
    EXPECT_EQ(j.lines.back(), "next 2");
    f.Frames(29);  // 0.483 s after frame 2
    EXPECT_EQ(j.lines.back(), "next 2");
    f.Frames(1);  // frame 32: 0.5 s
    EXPECT_EQ(j.lines.back(), "inner");
    EXPECT_EQ(j.lines[2], "half second 32");
    // In frame 33 the inner sequence ends, its caller goes on at once and even the end-of-frame
    // wait is met, so one frame adds three lines.
    f.Frames(1);
    EXPECT_EQ(j.lines[4], "inner done");
    EXPECT_EQ(j.lines[5], "after inner");
    EXPECT_EQ(j.lines[6], "end of frame after LateUpdate");
    EXPECT_EQ(f.engine.scheduler().activeCount(), 0u);
}

TEST(Sequences, SecondsFollowScaledTimeAndStopWithTheirObject) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineFixture f;
    struct Waiter : Component {
        Journal* j;
        Sequence Wait() {
            co_await Seconds(1.0);
            j->Add("done");
        }
    };
    Waiter* w = nullptr;
    f.Boot([&](Scene& s) {
        w = &s.CreateObject("w").AddComponent<Waiter>();
        w->j = &j;
    });
    f.engine.time().timeScale = 0.5f;
    w->StartSequence(w->Wait());
    // 61 frames are 1.017 s real but 0.508 s scaled; the next 61 bring the scaled time to 1.017 s,
    // past the wait.
    f.Frames(61);
    EXPECT_TRUE(j.lines.empty()) << "half speed: one scaled second takes two real ones";
    f.Frames(61);
    EXPECT_EQ(j.lines.size(), 1u);

    f.engine.time().timeScale = 1.f;
    w->StartSequence(w->Wait());
    w->gameObject().SetActive(false);
    w->gameObject().SetActive(true);
    // Two seconds at full speed, twice the wait, so a sequence revived by the reactivation would
    // have written its line.
    f.Frames(120);
    EXPECT_EQ(j.lines.size(), 1u) << "deactivation ends a sequence for good";

    w->StartSequence(w->Wait());
    f.scene().Destroy(w->gameObject());
    f.Frames(120);
    EXPECT_EQ(j.lines.size(), 1u);
    EXPECT_EQ(f.engine.scheduler().activeCount(), 0u);
}

TEST(Sequences, InvokeAndInvokeRepeatingCallOnTimeUntilCancelled) {
    EngineFixture f;
    struct Caller : Component {};
    Caller* c = nullptr;
    f.Boot([&](Scene& s) { c = &s.CreateObject("c").AddComponent<Caller>(); });
    int once = 0, repeated = 0;
    c->Invoke([&] { ++once; }, 0.25f);
    c->InvokeRepeating([&] { ++repeated; }, 0.1f, 0.2f);
    f.Frames(60);  // 1 s: repeats at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 5);
    c->CancelInvoke();
    f.Frames(60);
    EXPECT_EQ(repeated, 5);
    c->InvokeRepeating([&] { ++repeated; }, 0.f, 0.1f);
    // Deactivated before any frame runs, so not even the call with zero delay takes place.
    c->gameObject().SetActive(false);
    f.Frames(30);
    EXPECT_EQ(repeated, 5) << "an inactive object gets no calls";
}

TEST(Sequences, SequenceThatStopsItselfOrDestroysItsOwnerEndsCleanly) {
    EngineFixture f;
    struct Self : Component {
        uint64_t id = 0;
        int steps = 0;
        Sequence Loop() {
            while (true) {
                ++steps;
                // The first step runs inside StartSequence, before id is assigned. Step 3 comes
                // two frames later and finds the real id.
                if (steps == 3) StopSequence(id);
                if (steps == 5) scene().Destroy(gameObject());
                co_await NextFrame();
            }
        }
    };
    Self* s = nullptr;
    f.Boot([&](Scene& sc) { s = &sc.CreateObject("s").AddComponent<Self>(); });
    s->id = s->StartSequence(s->Loop());
    f.Frames(5);
    // One step at the start and one in each of two frames; the stopped sequence still reaches its
    // co_await but is not resumed.
    EXPECT_EQ(s->steps, 3);
    s->id = 0;
    // The count goes on from 3, so this start makes step 4 and passes over the stop; step 5, in
    // the next frame, destroys the owner.
    s->StartSequence(s->Loop());
    Ref<Self> ref = s;
    f.Frames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(f.engine.scheduler().activeCount(), 0u);
}

}  // namespace
}  // namespace ts
