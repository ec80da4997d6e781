/*
 * Checks audio clips and the mixing functions that turn them into stereo output. The clip tests
 * cover refused formats, repaired samples, writes by frame offset and samples made on first read,
 * with LogCapture confirming the message for a refusal or repair. The mixer tests check pan gains,
 * the soft clipper and MixVoice on their own, using a short ramp whose interpolated values can be
 * worked out by hand.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/voice_mixer.h"
#include "platform/core/log.h"

namespace ts {
namespace {

// Lengths count frames, not floats: 88200 floats in 2 channels are 44100 frames, which last 2 s at
// 22050 per second.
TEST(AudioClipTest, ReportsFramesAndSecondsOfInterleavedData) {
    auto clip = AudioClip::Create("engine", 22050, 2, std::vector<float>(2 * 44100, 0.25f));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "engine");
    EXPECT_EQ(clip->samples(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
}

TEST(AudioClipTest, RefusesFormatsItCannotPlayWithAReason) {
    struct Case {
        int rate, channels;
        const char* message;
    };
    for (const Case& c : {Case{0, 1, "sample rate 0"}, Case{-8000, 2, "sample rate -8000"},
                          Case{48000, 0, "0 channels"}, Case{48000, 6, "6 channels"}}) {
        // A fresh capture per case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(AudioClip::Create("bad", c.rate, c.channels, std::vector<float>(12, 0.f)));
        EXPECT_FALSE(AudioClip::CreateSilent("bad", c.rate, c.channels, 12));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
}

// Five floats in stereo make two whole frames, so the trailing 0.75 is dropped. The NaN and the
// infinity become 0 in place, which keeps the other samples in their channels.
TEST(AudioClipTest, RepairsDataThatWouldNotPlayAndSaysSo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    auto clip = AudioClip::Create("horn", 8000, 2, {0.5f, nan, 0.25f, INFINITY, 0.75f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.5f, 0.f, 0.25f, 0.f}));
    EXPECT_TRUE(log.Contains("dropped 1 trailing sample"));
    EXPECT_TRUE(log.Contains("2 non-finite sample(s)"));
}

TEST(AudioClipTest, SetDataWritesInsideTheClipOnly) {
    auto clip = AudioClip::CreateSilent("music", 8000, 2, 4);
    ASSERT_TRUE(clip);
    // The offset is in frames: 2 frames of stereo start at float 4, so the second half of the clip
    // is overwritten.
    EXPECT_TRUE(clip->SetData(std::vector<float>{1.f, 2.f, 3.f, 4.f}, 2));
    EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 0.f, 0.f, 0.f, 1.f, 2.f, 3.f, 4.f}));

    LogCapture log;
    // Two frames written at frame 3 would end at 5 in a clip of 4.
    EXPECT_FALSE(clip->SetData(std::vector<float>{9.f, 9.f, 9.f, 9.f}, 3));  // runs past the end
    EXPECT_FALSE(clip->SetData(std::vector<float>{9.f}, 0));                 // half a frame
    EXPECT_FALSE(clip->SetData(std::vector<float>{9.f, 9.f}, -1));
    EXPECT_TRUE(log.Contains("do not fit"));
    // A refused write must leave no part of its data behind.
    EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 0.f, 0.f, 0.f, 1.f, 2.f, 3.f, 4.f}));
}

TEST(AudioClipTest, DeferredSamplesAreMadeOnceWhenFirstRead) {
    int makings = 0;
    auto clip = AudioClip::CreateDeferred("rain", 8000, 2, 3, [&] {
        ++makings;
        return std::vector<float>{1.f, 2.f, 3.f, 4.f, 5.f, 6.f};
    });
    ASSERT_TRUE(clip);
    // Its length is known before anything is made, so a source can play and time it.
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_TRUE(clip->samplesDeferred());
    EXPECT_EQ(makings, 0);
    EXPECT_EQ(clip->data(), (std::vector<float>{1.f, 2.f, 3.f, 4.f, 5.f, 6.f}));
    // This second read must reuse the samples from the first, so the maker's count stays at 1.
    EXPECT_EQ(clip->data().size(), 6u);
    EXPECT_EQ(makings, 1);
    EXPECT_FALSE(clip->samplesDeferred());

    // Writing into a clip not made yet makes it first, so the write is not lost to the maker.
    auto later = AudioClip::CreateDeferred("skid", 8000, 1, 2, [] { return std::vector<float>{0.5f, 0.5f}; });
    ASSERT_TRUE(later->SetData(std::vector<float>{0.25f}, 1));
    EXPECT_EQ(later->data(), (std::vector<float>{0.5f, 0.25f}));
}

// Two stereo frames need 4 floats. A maker that returns fewer is padded with silence, one that
// returns more is cut, and non-finite values become 0.
TEST(AudioClipTest, DeferredSamplesThatDoNotFitTheLengthAreRepairedAndSaid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> made;
        std::vector<float> heard;
        const char* message;
    };
    const Case cases[] = {
        {{0.5f}, {0.5f, 0.f, 0.f, 0.f}, "made 1 samples for its 4"},
        {{1.f, 1.f, 1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, "made 6 samples for its 4"},
        {{nan, 0.25f, INFINITY, 0.5f}, {0.f, 0.25f, 0.f, 0.5f}, "2 non-finite sample(s)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto clip = AudioClip::CreateDeferred("wind", 8000, 2, 2, [&] { return c.made; });
        // The maker runs on this read, so the log can be checked only afterwards.
        EXPECT_EQ(clip->data(), c.heard) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    LogCapture log;
    // A negative length or an unplayable channel count is refused at creation, not put off until
    // the samples are read.
    EXPECT_FALSE(AudioClip::CreateDeferred("wind", 8000, 2, -1, [] { return std::vector<float>{}; }));
    EXPECT_FALSE(AudioClip::CreateDeferred("wind", 8000, 5, 1, [] { return std::vector<float>{}; }));
    EXPECT_TRUE(log.Contains("-1 frames is negative"));
}

// Centred mono gets about 0.707 on each side, so the squares add up to 1, while centred stereo
// passes at full gain. A pan of 5 acts as 1, and NaN acts as centre.
TEST(VoiceMixerTest, PanKeepsPowerForMonoAndLeavesCentredStereoWhole) {
    const float half = std::sqrt(0.5f);
    struct Case {
        float pan;
        int channels;
        float left, right;
    };
    for (const Case& c :
         {Case{0.f, 1, half, half}, Case{-1.f, 1, 1.f, 0.f}, Case{1.f, 1, 0.f, 1.f}, Case{0.f, 2, 1.f, 1.f},
          Case{-1.f, 2, 1.f, 0.f}, Case{5.f, 2, 0.f, 1.f}, Case{NAN, 1, half, half}}) {
        StereoGain g = PanGains(c.pan, c.channels);
        EXPECT_NEAR(g.left, c.left, 1e-6f) << c.pan << " " << c.channels;
        EXPECT_NEAR(g.right, c.right, 1e-6f) << c.pan << " " << c.channels;
    }
    // The step 0.125 is exact in binary, so the loop lands on 1 and covers both ends.
    for (float pan = -1.f; pan <= 1.f; pan += 0.125f) {
        StereoGain g = PanGains(pan, 1);
        EXPECT_NEAR(g.left * g.left + g.right * g.right, 1.f, 1e-5f) << pan;
    }
}

TEST(VoiceMixerTest, SoftClipIsTransparentBelowTheKneeAndBoundedAbove) {
    for (float x : {0.f, 0.3f, -0.5f, kSoftClipKnee, -kSoftClipKnee}) EXPECT_EQ(SoftClip(x), x);
    float previous = kSoftClipKnee;
    // Growing by a tenth each time reaches very large inputs in few steps. Equal neighbours are
    // allowed because outputs near the limit of 1 can round to the same float.
    for (float x = kSoftClipKnee + 0.01f; x < 1e6f; x *= 1.1f) {
        const float y = SoftClip(x);
        EXPECT_GE(y, previous) << x;
        EXPECT_LE(y, 1.f) << x;
        EXPECT_EQ(SoftClip(-x), -y);
        previous = y;
    }
    EXPECT_LT(SoftClip(1.5f), 1.f) << "a moderate overload is bent, not flattened";
    // No kink at the knee: the slope just above it is still about 1.
    EXPECT_NEAR((SoftClip(kSoftClipKnee + 1e-3f) - kSoftClipKnee) / 1e-3f, 1.f, 0.01f);
}

TEST(VoiceMixerTest, RendersFromTheSpanStartAtAConstantStep) {
    auto ramp = AudioClip::Create("ramp", 100, 1, {0.f, 0.1f, 0.2f, 0.3f});
    auto left = [](const std::vector<float>& out) {
        std::vector<float> l;
        for (size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
        return l;
    };
    auto expect_near = [](const std::vector<float>& got, const std::vector<float>& want, const char* what) {
        // The size check must stop the lambda, since the loop below would otherwise index past the
        // shorter vector.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << " frame " << i;
    };
    struct Case {
        const char* what;
        // In order: clip, start position in clip frames, clip frames per second, start delay in
        // seconds, left and right gain, looping, and whether the voice is fresh.
        VoiceSpan span;
        double lag;
        std::vector<float> left;
    };
    // At an output rate of 100, a span rate of 50 steps half a frame: positions 2, 2.5, 3 and 3.5
    // give 0.2, 0.25, 0.3 and a held 0.3, then silence. With the lag, the third case starts at
    // 0.25 - 0.5 = -0.25, which wraps to 3.75 and blends 0.3 towards 0 as 0.075. The fresh voice
    // waits 0.02 s, or 2 frames, plus the 0.5 lag, so frame 3 reads position 0.5 and gives 0.05.
    const Case cases[] = {
        {"half speed, stops at the end",
         {ramp.get(), 2.0, 50.0, 0.0, {1.f, 0.5f}, false, false},
         0.0,
         {0.2f, 0.25f, 0.3f, 0.3f, 0.f, 0.f, 0.f, 0.f}},
        {"looping wraps",
         {ramp.get(), 2.0, 100.0, 0.0, {1.f, 0.5f}, true, false},
         0.0,
         {0.2f, 0.3f, 0.f, 0.1f, 0.2f, 0.3f, 0.f, 0.1f}},
        {"carry reaches back into the previous lap",
         {ramp.get(), 0.25, 100.0, 0.0, {1.f, 0.5f}, true, false},
         0.5,
         {0.075f, 0.075f, 0.175f, 0.275f, 0.075f, 0.075f, 0.175f, 0.275f}},
        {"a fresh voice waits for its start",
         {ramp.get(), 0.0, 100.0, 0.02, {1.f, 0.5f}, false, true},
         0.5,
         {0.f, 0.f, 0.f, 0.05f, 0.15f, 0.25f, 0.3f, 0.f}},
    };
    for (const Case& c : cases) {
        // The buffer starts at zero, so frames outside the voice's span are expected to read as
        // silence.
        std::vector<float> out(2 * 8, 0.f);
        MixVoice(c.span, out.data(), 8, 100, c.lag);
        expect_near(left(out), c.left, c.what);
        // The gains are 1 and 0.5, so the right channel must be half the left in each frame.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i + 1], out[2 * i] * 0.5f, 1e-6f) << c.what;
    }
}

}  // namespace
}  // namespace ts
