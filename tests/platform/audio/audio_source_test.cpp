/*
 * Takes AudioSource through playing, pausing, delaying, seeking, stopping, disabling and
 * destroying, and checks its time, isPlaying and the number of audible voices after known numbers
 * of frames. A frame is 1/60 s, so 30 frames move a clip by half a second at pitch 1, and most
 * expected times follow from that. The source's own state is often read straight after a call,
 * while voice counts are usually read after a further frame has run.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixture.h"

namespace ts::audio_test {
namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthDividedByPitch) {
    struct Case {
        float pitch;
        int frames_to_end;  // of 1/60 s, for a 2 s clip
    };
    // Two seconds are 120 frames; at pitch 1.5 that is 120 / 1.5 = 80, and at 0.5 it is 240.
    for (const Case& c : {Case{1.f, 120}, Case{1.5f, 80}, Case{0.5f, 240}}) {
        AudioSource& source = AddSource(ConstantClip(2.f));
        source.pitch = c.pitch;
        int frames = 0;
        // The cap of 1000 keeps a clip that never ends from hanging the test.
        while (source.isPlaying() && frames < 1000) {
            engine.Frame(kFrame);
            ++frames;
        }
        // One frame of slack, because summed float frame lengths may land just short of the end.
        EXPECT_NEAR(frames, c.frames_to_end, 1) << "pitch " << c.pitch;
        EXPECT_EQ(source.time(), 0.f) << "a finished clip rewinds";
        EXPECT_EQ(audio().audibleVoiceCount(), 1) << "its last frame is still heard";
        engine.Frame(kFrame);
        EXPECT_EQ(audio().audibleVoiceCount(), 0);
    }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsItsTime) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    source.loop = true;
    // 150 frames are 2.5 s, which wraps past the 2 s clip to 0.5 s.
    Run(150);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    EXPECT_NEAR(source.timeSamples(), kRate / 2, 1);
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeWhenTheGameIsPaused) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    // Scaled time now stands still, so the half second reached below has to come from the unscaled
    // frame length.
    engine.time().timeScale = 0.f;
    Run(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, DisablingStopsItWhereItIsAndEnablingDoesNotResume) {
    struct Case {
        const char* how;
        std::function<void(AudioSource&, bool)> set_live;
    };
    const Case cases[] = {
        {"object", [](AudioSource& s, bool on) { s.gameObject().SetActive(on); }},
        {"component", [](AudioSource& s, bool on) { s.SetEnabled(on); }},
        {"parent", [](AudioSource& s, bool on) { s.transform().parent()->gameObject().SetActive(on); }},
    };
    Boot();
    for (const Case& c : cases) {
        auto& parent = engine.activeScene().CreateObject("Car");
        auto& go = engine.activeScene().CreateObject("Engine", &parent.transform());
        auto& source = go.AddComponent<AudioSource>();
        // Off at first, so that enabling the source again shows whether it resumes by itself; it
        // is switched on later to test the restart.
        source.playOnAwake = false;
        source.clip = ConstantClip(2.f);
        source.loop = true;
        source.Play();
        source.PlayOneShot(ConstantClip(1.f));
        // Half a second in, the one-shot still has half a second left, so the silence that follows
        // comes from disabling and not from its end.
        Run(30);

        c.set_live(source, false);
        Run(30);
        EXPECT_FALSE(source.isPlaying()) << c.how;
        EXPECT_NEAR(source.time(), 0.5f, 1e-3f) << c.how;
        EXPECT_EQ(audio().audibleVoiceCount(), 0) << c.how;

        c.set_live(source, true);
        Run(30);
        EXPECT_FALSE(source.isPlaying()) << c.how << ": one-shots and the clip stay stopped";

        source.playOnAwake = true;
        c.set_live(source, false);
        c.set_live(source, true);
        EXPECT_TRUE(source.isPlaying()) << c.how;
        EXPECT_EQ(source.time(), 0.f) << c.how << ": playOnAwake plays from the start";
        // Left alive, this looping source would be counted when the next case expects no audible
        // voices.
        engine.activeScene().Destroy(parent);
        Run(1);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClipSetDuringSceneSetUp) {
    AudioSource* music = nullptr;
    AudioSource* quiet = nullptr;
    // The clips are assigned while the scene is being set up, before Awake runs, so playOnAwake
    // finds them. Both pointers are filled in by the time Boot returns.
    Boot([&](Scene& s) {
        music = &s.CreateObject("Music").AddComponent<AudioSource>();
        music->clip = ConstantClip(2.f);
        quiet = &s.CreateObject("Horn").AddComponent<AudioSource>();
        quiet->clip = ConstantClip(2.f);
        quiet->playOnAwake = false;
    });
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    Run(6);
    EXPECT_NEAR(music->time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseGoesOn) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    Run(30);
    source.Pause();
    Run(30);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    EXPECT_EQ(audio().audibleVoiceCount(), 0);
    // The 30 paused frames add nothing: 0.5 s before the pause and 0.5 s after it make 1 s.
    source.UnPause();
    Run(30);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayDelayedWaitsInRealTimeThenPlays) {
    AudioSource& source = AddSource(ConstantClip(2.f), false);
    source.PlayDelayed(0.5f);
    engine.time().timeScale = 0.f;
    // These 30 frames use up the delay of 0.5 s, so only the next 30 move the clip.
    Run(30);
    EXPECT_TRUE(source.isPlaying()) << "waiting counts as playing";
    EXPECT_NEAR(source.time(), 0.f, 1e-6f);
    Run(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsLeaveTheClipAndItsTimeAlone) {
    auto music = ConstantClip(2.f);
    AudioSource& source = AddSource(music);
    source.loop = true;
    Run(30);
    source.PlayOneShot(ConstantClip(0.25f), 0.5f);
    // The same clip object as the looping music, to show that a one-shot does not take over the
    // source's loop flag.
    source.PlayOneShot(music);
    Run(1);
    EXPECT_EQ(source.clip, music);
    EXPECT_NEAR(source.time(), 31.f / 60.f, 1e-3f);
    EXPECT_EQ(audio().audibleVoiceCount(), 3);
    // The short one-shot lasts 15 frames and has now had 16. The long one lasts 120 and ends
    // during the next run.
    Run(15);
    EXPECT_EQ(audio().audibleVoiceCount(), 2) << "the short one-shot retired";
    Run(120);
    EXPECT_EQ(audio().audibleVoiceCount(), 1) << "a one-shot of the looping clip does not loop";
    // 30 + 1 + 15 + 120 = 166 frames are about 2.767 s, which wraps to 0.767 s.
    EXPECT_NEAR(source.time(), std::fmod(166.f / 60.f, 2.f), 1e-3f);
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlaying) {
    AudioSource& source = AddSource(nullptr, false);
    source.PlayOneShot(ConstantClip(0.5f));
    EXPECT_TRUE(source.isPlaying());
    // Half a second is 30 frames; the extra one allows for rounding at the end.
    Run(31);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f);
}

TEST_F(AudioSourceTest, StopEndsEveryVoiceAndRewinds) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    source.PlayOneShot(ConstantClip(1.f));
    Run(10);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f);
    EXPECT_EQ(audio().audibleVoiceCount(), 0) << "nothing of this frame is left to mix";
    Run(10);
    EXPECT_EQ(audio().audibleVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SetTimeIsClampedToTheClipAndPlayStartsFromASeek) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float seconds;
        bool loop;
        float expected;
    };
    AudioSource& source = AddSource(ConstantClip(2.f), false);
    // 5 s is held at the clip's end, but when looping the end is the same point as the start, so 2
    // s becomes 0. NaN has its own case because comparisons with it are false, so a plain clamp
    // can let it through.
    for (const Case& c : {Case{1.25f, false, 1.25f}, Case{-1.f, false, 0.f}, Case{5.f, false, 2.f},
                          Case{2.f, true, 0.f}, Case{nan, false, 0.f}}) {
        source.loop = c.loop;
        source.SetTime(c.seconds);
        EXPECT_FLOAT_EQ(source.time(), c.expected) << c.seconds;
    }

    source.loop = false;
    source.SetTime(1.f);
    source.Play();
    Run(6);
    EXPECT_NEAR(source.time(), 1.1f, 1e-3f) << "a seek made while stopped is where Play starts";
    source.Play();
    EXPECT_EQ(source.time(), 0.f) << "Play while playing restarts";
    // 12000 samples at 48 kHz are 0.25 s.
    source.SetTimeSamples(kRate / 4);
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST_F(AudioSourceTest, AssigningAnotherClipStopsTheOldOne) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    Run(30);
    source.clip = ConstantClip(3.f);
    EXPECT_EQ(source.time(), 0.f);
    // The time reads 0 as soon as the clip is swapped; whether the source has stopped is checked
    // after a frame has run.
    Run(1);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    Run(6);
    EXPECT_NEAR(source.time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayingADisabledSourceIsRefusedWithAReason) {
    AudioSource& source = AddSource(ConstantClip(2.f), false);
    source.SetEnabled(false);
    LogCapture log;
    source.Play();
    source.PlayOneShot(ConstantClip(1.f));
    // A missing clip is reported with its own message even though the source is disabled as well.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains("Play ignored"));
    EXPECT_TRUE(log.Contains("PlayOneShot ignored"));
    EXPECT_TRUE(log.Contains("PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    AudioSource& music = AddSource(ConstantClip(2.f), true, "Music");
    AudioSource& menu = AddSource(ConstantClip(2.f), true, "MenuClick");
    menu.ignoreListenerPause = true;
    listener->SetPause(true);
    Run(30);
    // Exactly zero: a listener pause set before the first frame lets no time pass for this source.
    EXPECT_EQ(music.time(), 0.f);
    EXPECT_NEAR(menu.time(), 0.5f, 1e-3f);
    EXPECT_EQ(audio().audibleVoiceCount(), 1);
    listener->SetPause(false);
    Run(30);
    EXPECT_NEAR(music.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, DestroyingASourceEndsItsVoicesAtOnce) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    source.loop = true;
    source.PlayOneShot(ConstantClip(1.f));
    Run(5);
    // Shows that there are two voices to end, or the zero after Destroy would prove nothing.
    ASSERT_EQ(audio().audibleVoiceCount(), 2);
    engine.activeScene().Destroy(source.gameObject());
    Run(1);
    EXPECT_EQ(audio().audibleVoiceCount(), 0);
    for (float s : MixLastFrame()) ASSERT_EQ(s, 0.f);
    Run(5);
    EXPECT_EQ(audio().audibleVoiceCount(), 0);
}

TEST_F(AudioSourceTest, DescribeShowsClipStateAndTime) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    source.loop = true;
    Run(30);
    // 30 frames give 0.50 s; both times are printed with two decimals, and only the state word
    // changes after Pause.
    EXPECT_EQ(source.Describe(), "clip 'constant' playing 0.50/2.00 s loop");
    source.Pause();
    EXPECT_EQ(source.Describe(), "clip 'constant' paused 0.50/2.00 s loop");
}

}  // namespace
}  // namespace ts::audio_test
