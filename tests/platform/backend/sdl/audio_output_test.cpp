// The sound device's queue stays short whatever the frame rate, and a missing device leaves the
// game running silent.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/sdl_audio_output.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// All counts are audio frames; expected lists silence, skip and keep in that order.
struct PlanCase {
    const char* what;
    int queued, fresh;
    AudioQueuePlan expected;
};

// The cases pin three outcomes. Queued plus fresh below low water is padded to the target: 0 + 800
// is under 1440, so 1600 of silence. Between the marks everything is kept: 700 + 800 = 1500. Above
// high water the sound is cut back to the target, not to the high mark: 2000 queued leaves room
// for 400 of 9600, so 9200 are skipped.
TEST(AudioQueuePlan, SteersTheQueueTowardsFiftyMilliseconds) {
    const AudioLatency l = AudioLatency::ForRate(48000);  // 1440 low, 2400 target, 3840 high
    const PlanCase cases[] = {
        {"first frame: padded up to the target", 0, 800, {1600, 0, 800}},
        {"steady: queued as mixed", 1600, 800, {0, 0, 800}},
        {"just above low water", 700, 800, {0, 0, 800}},
        {"after a stall: only the newest frames fit", 2000, 9600, {0, 9200, 400}},
        {"queue already long: the frame is dropped", 3600, 800, {0, 800, 0}},
        {"nothing mixed, queue ran dry", 0, 0, {2400, 0, 0}},
    };
    for (const PlanCase& c : cases) {
        AudioQueuePlan p = PlanAudioQueue(c.queued, c.fresh, l);
        EXPECT_EQ(p.silence, c.expected.silence) << c.what;
        EXPECT_EQ(p.skip, c.expected.skip) << c.what;
        EXPECT_EQ(p.keep, c.expected.keep) << c.what;
        // A plan can't shorten what is already queued, so the limit is the high mark or the
        // existing queue, whichever is longer.
        EXPECT_LE(c.queued + p.silence + p.keep, std::max(l.highFrames, c.queued)) << c.what;
    }
}

TEST(SdlAudioOutput, QueueStaysShortWhenFramesOutrunTheDevice) {
    // Set before Open, because SDL reads the variable when its audio starts.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    Engine engine;
    engine.scenes().Register({"Test", [](Scene&) {}});
    engine.Boot("Test");
    AudioSystem& audio = engine.System<AudioSystem>();
    SdlAudioOutput out;
    ASSERT_TRUE(out.Open(audio));
    EXPECT_TRUE(audio.deviceAvailable());
    const AudioLatency l = AudioLatency::ForRate(SdlAudioOutput::kSampleRate);
    // Frames of 1/30 s arrive as fast as the loop runs, far faster than the device plays them.
    for (int i = 0; i < 120; ++i) {
        engine.Frame(1.f / 30.f);
        out.QueueFrame(audio);
        ASSERT_LE(out.queuedFrames(), l.highFrames) << "frame " << i;
    }
    // Shows the loop really outran the device; without drops the limit above would have held
    // untested.
    EXPECT_GT(out.droppedFrames(), 0);
}

TEST(SdlAudioOutput, NoDeviceRunsSilentAndSaysSoOnce) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    Engine engine;
    AudioSystem& audio = engine.System<AudioSystem>();
    // Must exist before the first Open to catch its message.
    LogCapture log;
    SdlAudioOutput out;
    EXPECT_FALSE(out.Open(audio));
    // A retry fails again but must not log again, which the count below checks.
    EXPECT_FALSE(out.Open(audio));
    EXPECT_FALSE(audio.deviceAvailable());
    out.QueueFrame(audio);  // harmless without a device
    int said = 0;
    for (const std::string& line : log.Lines())
        said += line.find("No audio device: the game runs silent") != std::string::npos;
    EXPECT_EQ(said, 1);
    // The environment belongs to the whole process, so later tests would inherit the bad driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace ts
