/*
 * Checks the mixed stereo output against levels and timings worked out by hand. A test adds
 * sources through the fixture, runs engine frames so that the audio system updates its voices,
 * then mixes the last frame and compares left and right samples. Ramp clips turn a heard sample
 * back into a clip position, so the timing tests can compare sound with elapsed time. The file
 * also replaces global new and delete for the whole test binary; counting stays off except while
 * one test arms it.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include <glm/vec3.hpp>

#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixture.h"

// Counts heap allocations while armed, to show that a warm frame allocates nothing.
namespace {
// Both are atomic because the replaced operators serve the whole process, so a thread other than
// the test's may allocate while counting is on.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for lack of memory, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every form of new and delete is replaced, so sanitizers see matching pairs.
void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    // The plain form may not return null, so failure has to leave as an exception.
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Goes through the single-object form, so an array is counted once and fails in the same way.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form hands null back to its caller instead of throwing.
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    // Every replaced new gets its block from malloc, so free is its match, and free accepts null
    // as delete must.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    // The size goes unused because malloc keeps track of its own blocks.
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace ts::audio_test {
namespace {

// The gain in each ear of a mono voice at the centre, about 0.7071. The squares of the two gains
// add up to 1, the same power as full gain in one ear.
const float kHalf = std::sqrt(0.5f);

using AudioMixTest = AudioFixture;

// `out` holds left and right in turn. The check for emptiness comes first because the loop would
// pass on no samples at all. A failed ASSERT leaves only this helper, so the calling test goes on.
void ExpectEveryFrame(const std::vector<float>& out, float left, float right, const std::string& what) {
    ASSERT_FALSE(out.empty()) << what;
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_NEAR(out[i], left, 1e-6f) << what << " frame " << i / 2;
        ASSERT_NEAR(out[i + 1], right, 1e-6f) << what << " frame " << i / 2;
    }
}

TEST_F(AudioMixTest, LevelsFollowVolumePanAndMasterVolume) {
    struct Case {
        const char* what;
        int channels;
        float volume, pan, master;
        float left, right;
    };
    // Mono at the centre is scaled by kHalf in each ear, while stereo keeps both channels at full
    // gain. Panned hard left, mono has gain 1 on one side: 0.5 * 1 = 0.5. In the last case volume
    // 3 counts as 1, so 1 * 0.5 master gives 0.5; unclamped it would give 1.5.
    const Case cases[] = {
        {"mono at the centre", 1, 0.5f, 0.f, 1.f, 0.5f * kHalf, 0.5f * kHalf},
        {"stereo at the centre", 2, 0.5f, 0.f, 1.f, 0.5f, 0.5f},
        {"mono to the left", 1, 0.5f, -1.f, 1.f, 0.5f, 0.f},
        {"master volume", 1, 1.f, 0.f, 0.25f, 0.25f * kHalf, 0.25f * kHalf},
        {"volume above 1 is full", 2, 3.f, 0.f, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        AudioSource& source = AddSource(ConstantClip(2.f, 1.f, c.channels));
        source.volume = c.volume;
        source.panStereo = c.pan;
        listener->SetVolume(c.master);
        Run(1);
        // The first frame of a fresh voice may start a fraction of an output frame late.
        auto out = MixLastFrame();
        out.erase(out.begin(), out.begin() + 2);
        ExpectEveryFrame(out, c.left, c.right, c.what);
        // The source stays in the scene, so without Stop its two-second clip would be summed into
        // the next case.
        source.Stop();
    }
}

TEST_F(AudioMixTest, VoicesSumAndMutedOnesKeepTime) {
    AudioSource& a = AddSource(ConstantClip(2.f), true, "A");
    AudioSource& b = AddSource(ConstantClip(2.f), true, "B");
    AudioSource& muted = AddSource(ConstantClip(2.f), true, "Muted");
    // Each audible voice gives 0.5 * 0.7071 per ear, so two add up to kHalf. The muted one is left
    // out of the count but its time still moves two frames.
    a.volume = b.volume = 0.5f;
    muted.mute = true;
    Run(2);
    EXPECT_EQ(audio().audibleVoiceCount(), 2);
    ExpectEveryFrame(MixLastFrame(), kHalf, kHalf, "two voices at 0.5");
    EXPECT_NEAR(muted.time(), 2.f / 60.f, 1e-5f);
}

TEST_F(AudioMixTest, LoudSumsAreSoftClipped) {
    // Stereo clips skip the centre pan factor, so each channel sums to exactly 6 before clipping.
    for (int i = 0; i < 6; ++i) AddSource(ConstantClip(1.f, 1.f, 2));
    Run(2);
    // Expected comes from SoftClip itself, so this shows that the mixer applies that curve to the
    // sum; the bound of 1 is checked separately below.
    const float expected = SoftClip(6.f);
    ExpectEveryFrame(MixLastFrame(), expected, expected, "six full voices");
    EXPECT_LE(expected, 1.f);
}

TEST_F(AudioMixTest, ThreeDSoundsFadeWithDistanceAndPanToTheirSide) {
    struct Case {
        const char* what;
        glm::vec3 position;
        AudioRolloff rolloff;
        float blend;
        float listener_yaw;
        float left, right;
    };
    // At 3 m with minDistance 1 the logarithmic gain is 1/3, and a sound straight to one side
    // reaches that ear with gain 1, not kHalf.
    const float third = 1.f / 3.f;
    // With distances 1 to 10, logarithmic gain is minDistance / distance: 1/4 at 4 m, held at 1/10
    // from 10 m on. Linear gain at 5.5 m is 1 - 4.5 / 9 = 0.5. A blend of 0.5 averages the 2D gain
    // 1 with the 3D gain 0.25, giving 0.625.
    const Case cases[] = {
        {"inside minDistance", {0, 0, 1}, AudioRolloff::Logarithmic, 1.f, 0.f, kHalf, kHalf},
        {"four metres, logarithmic",
         {0, 0, 4},
         AudioRolloff::Logarithmic,
         1.f,
         0.f,
         0.25f * kHalf,
         0.25f * kHalf},
        {"past maxDistance holds",
         {0, 0, 20},
         AudioRolloff::Logarithmic,
         1.f,
         0.f,
         0.1f * kHalf,
         0.1f * kHalf},
        {"halfway, linear", {0, 0, 5.5f}, AudioRolloff::Linear, 1.f, 0.f, 0.5f * kHalf, 0.5f * kHalf},
        {"half 3D", {0, 0, 4}, AudioRolloff::Logarithmic, 0.5f, 0.f, 0.625f * kHalf, 0.625f * kHalf},
        {"to the right", {3, 0, 0}, AudioRolloff::Logarithmic, 1.f, 0.f, 0.f, third},
        {"listener turned round", {3, 0, 0}, AudioRolloff::Logarithmic, 1.f, 180.f, third, 0.f},
        {"2D ignores the listener", {3, 0, 0}, AudioRolloff::Logarithmic, 0.f, 0.f, kHalf, kHalf},
    };
    // Needed before the loop because `listener` is used ahead of the AddSource call that would
    // otherwise boot the engine.
    Boot();
    for (const Case& c : cases) {
        // Set in every case, so the half turn of one case does not carry over to the next.
        listener->transform().SetEulerAngles({0.f, c.listener_yaw, 0.f});
        AudioSource& source = AddSource(ConstantClip(1.f));
        source.transform().SetPosition(c.position);
        source.spatialBlend = c.blend;
        source.rolloffMode = c.rolloff;
        source.minDistance = 1.f;
        source.maxDistance = 10.f;
        // The second frame is the one mixed, so out[0] is clear of the partial start a fresh voice
        // may have.
        Run(2);
        auto out = MixLastFrame();
        EXPECT_NEAR(out[0], c.left, 1e-5f) << c.what;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << c.what;
        engine.activeScene().Destroy(source.gameObject());
    }
}

TEST_F(AudioMixTest, BeyondLinearMaxDistanceNothingIsHeard) {
    AudioSource& source = AddSource(ConstantClip(1.f));
    source.transform().SetPosition({0, 0, 20});
    source.spatialBlend = 1.f;
    // Linear rolloff reaches zero at maxDistance, whereas the logarithmic curve holds its last
    // level. The source still counts as playing though it has no audible voice.
    source.rolloffMode = AudioRolloff::Linear;
    source.maxDistance = 10.f;
    Run(1);
    EXPECT_EQ(audio().audibleVoiceCount(), 0);
    EXPECT_TRUE(source.isPlaying());
}

// The device's view: every output frame since the engine started, and the time it covers.
struct Stream {
    long frames = 0;
    // A double, because thousands of frame lengths are added up and the sum must stay exact to
    // well below one output frame.
    double seconds = 0.0;
};

// Runs engine frames of the given lengths, mixing each, and checks that output frame n plays the
// looping ramp `source` (played when the stream stood at `started`) at time n / rate. The ramp's
// samples say where in the clip they come from, so any drift or wobble shows.
void ExpectStreamFollowsTime(AudioFixture& f, AudioSource& source, Stream& stream, const Stream& started,
                             int engine_frames, const std::vector<float>& dts, const std::string& what) {
    const double clip_frames = source.clip->samples();
    // Clip frames passed per output frame: a 24000 Hz clip at pitch 1.5 moves 24000 * 1.5 / 48000
    // = 0.75.
    const double step = double(source.pitch) * source.clip->sampleRate() / kRate;
    long checked = 0, total = 0;
    for (int k = 0; k < engine_frames; ++k) {
        const float dt = dts[k % dts.size()];
        f.engine.Frame(dt);
        stream.seconds += dt;
        auto out = f.MixLastFrame();
        for (size_t i = 0; i < out.size(); i += 2, ++stream.frames, ++total) {
            // The start need not fall on an output frame. If it lies at 100.4, frame 100 must be
            // silent and frame 101 is already 0.6 frames into the sound.
            const double since_start = stream.frames - started.seconds * kRate;
            if (since_start < 0.0) {
                ASSERT_EQ(out[i], 0.f)
                    << what << ": output frame " << stream.frames << " is before the start";
                continue;
            }
            const double pos = std::fmod(since_start * step, clip_frames);
            if (pos > clip_frames - 1.0) continue;  // interpolating across the wrap
            ASSERT_NEAR(out[i], pos / clip_frames * kHalf, 2e-5)
                << what << ": output frame " << stream.frames;
            ++checked;
        }
    }
    // Guards against a pass in which nearly all frames were skipped as silence or wrap.
    EXPECT_GT(checked, total * 9 / 10) << what;
}

TEST_F(AudioMixTest, TheMixFollowsSourceTimeAcrossUnevenFrames) {
    struct Case {
        int clip_rate;
        float pitch;
    };
    // Several lengths give a fractional frame count at 48 kHz, such as 333.3 for 1/144 s and 590.4
    // for 0.0123 s, so the remainder has to be carried correctly.
    const std::vector<float> dts = {1.f / 60, 1.f / 144, 1.f / 30, 0.0123f, 1.f / 50};
    Boot();
    Stream stream;
    for (const Case& c : {Case{kRate, 1.f}, Case{24000, 1.5f}, Case{44100, 0.8f}, Case{22050, 2.f}}) {
        // This frame runs outside the checker, so its time and its frame count are added to the
        // stream by hand; otherwise every later expected position would be off.
        Run(1);
        stream.seconds += kFrame;
        stream.frames += audio().FramesToMix(kRate);
        AudioSource& source = AddSource(RampClip(c.clip_rate / 10, c.clip_rate), false);
        source.loop = true;
        source.pitch = c.pitch;
        source.Play();
        // A copy, since the checker advances `stream` through a reference while the start must
        // stay fixed.
        const Stream started = stream;
        ExpectStreamFollowsTime(*this, source, stream, started, 300, dts,
                                std::to_string(c.clip_rate) + " Hz at pitch " + std::to_string(c.pitch));
        source.Stop();
    }
}

TEST_F(AudioMixTest, TenThousandFramesDoNotDrift) {
    AudioSource& source = AddSource(RampClip(kRate / 10), false);
    source.loop = true;
    source.Play();
    Stream stream;
    ExpectStreamFollowsTime(*this, source, stream, Stream{}, 10000, {kFrame}, "10 000 frames");
    // Fractions carry over between frames, so the count is the whole part of the total time, here
    // 8 000 000. With a 4800-frame loop that leaves the source near sample 3200.
    EXPECT_EQ(stream.frames, std::lround(std::floor(stream.seconds * kRate)));
    EXPECT_NEAR(stream.frames, 10000 / 60.0 * kRate, 1.0);
    EXPECT_NEAR(source.timeSamples(), stream.frames % (kRate / 10), 1.0);
}

TEST_F(AudioMixTest, FramesToMixIsAskedOncePerFrame) {
    AddSource(ConstantClip(1.f));
    Run(1, 0.0101f);  // 484.8 frames at 48 kHz
    const int first = audio().FramesToMix(kRate);
    EXPECT_EQ(audio().FramesToMix(kRate), first) << "asking twice in a frame counts the frame once";
    Run(1, 0.0101f);
    // Two frames of 484.8 make 969.6, so 969 whole frames are due: 484 and then 485. Dropping each
    // fraction would give 968.
    EXPECT_EQ(first + audio().FramesToMix(kRate), 969);
}

TEST_F(AudioMixTest, ADelayedPlayBeginsPartWayThroughItsFrame) {
    AudioSource& source = AddSource(ConstantClip(1.f), false);
    // The delay ends halfway through the third frame, at output frame 400 of 800. The checks at
    // 398 and 402 leave a little slack, and the index is doubled to reach the left channel.
    source.PlayDelayed(2.5f / 60.f);
    Run(2);
    for (float s : MixLastFrame()) ASSERT_EQ(s, 0.f);
    Run(1);
    auto out = MixLastFrame();
    ASSERT_EQ(out.size(), 2u * 800);
    EXPECT_EQ(out[2 * 398], 0.f);
    EXPECT_NEAR(out[2 * 402], kHalf, 1e-6f);
    EXPECT_NEAR(source.time(), 0.5f / 60.f, 1e-5f);
}

TEST_F(AudioMixTest, TheVoiceLimitKeepsTheMostImportantAndAllKeepTime) {
    struct Voice {
        float level;
        int priority;
    };
    std::vector<AudioSource*> sources;
    // The level sits in the clip's samples, so the mixed sum names the voices kept: 0.2 + 0.4 =
    // 0.6, which no other pair gives.
    for (Voice v : {Voice{0.1f, 200}, Voice{0.2f, 0}, Voice{0.05f, 128}, Voice{0.4f, 128}}) {
        AudioSource& s = AddSource(ConstantClip(1.f, v.level));
        s.priority = v.priority;
        sources.push_back(&s);
    }
    audio().maxVoices = 2;
    Run(2);
    EXPECT_EQ(audio().audibleVoiceCount(), 2);
    // Priority 0 first, then the louder of the two at 128.
    ExpectEveryFrame(MixLastFrame(), 0.6f * kHalf, 0.6f * kHalf, "two of four voices");
    // Voices left out by the limit advance too, so they would be in the right place if they became
    // audible.
    for (AudioSource* s : sources) EXPECT_NEAR(s->time(), 2.f / 60.f, 1e-5f);
}

TEST_F(AudioMixTest, WithoutADeviceItSaysSoOnceAndPlaybackStillAdvances) {
    AudioSource& source = AddSource(ConstantClip(2.f));
    LogCapture log;
    audio().SetDeviceAvailable(false);
    // Repeating the same state must not log the message again.
    audio().SetDeviceAvailable(false);
    // Nothing is mixed here: time moves with engine frames, not with samples fetched.
    Run(30);
    EXPECT_FALSE(audio().deviceAvailable());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    int said = 0;
    for (const std::string& line : log.Lines())
        said += line.find("No audio device: the game runs silent") != line.npos;
    EXPECT_EQ(said, 1);
}

TEST_F(AudioMixTest, AWarmFrameAllocatesNothing) {
    Boot();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        AudioSource& s = AddSource(ConstantClip(0.5f + 0.25f * i, 0.1f, 1 + i % 2));
        s.loop = i % 3 != 0;
        s.spatialBlend = i % 2 ? 1.f : 0.f;
        s.transform().SetPosition({float(i), 0.f, 2.f});
        sources.push_back(&s);
    }
    auto shot = ConstantClip(0.1f);
    std::vector<float> out(2 * 4096);
    // Calls the audio system directly instead of engine.Frame, so allocations elsewhere in the
    // engine do not count. The shot's clip and the output buffer are made beforehand for the same
    // reason.
    auto frame = [&](int k) {
        // Every fifth frame picks the source k % 8; as 5 and 8 share no factor, 40 frames reach
        // all eight.
        if (k % 5 == 0) sources[k % 8]->PlayOneShot(shot);
        audio().PostLateUpdate(kFrame);
        const int frames = audio().FramesToMix(kRate);
        audio().Mix(out.data(), frames, kRate);
    };
    Run(1);
    for (int k = 0; k < 200; ++k) frame(k);  // warms voice lists and one-shot lists
    g_allocations = 0;
    g_counting = true;
    for (int k = 0; k < 600; ++k) frame(k);
    // Disarmed before the check, so that gtest's own allocations are not counted.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

// A streamed clip through a real source: heard where its ring holds frames, silent where the
// producer has not got to yet, and the source's progress gives the producer room again.
TEST_F(AudioMixTest, AStreamedClipPlaysWhatItsRingHoldsAndFreesRoomBehindThePlayhead) {
    // 4096 frames last just over five engine frames of 800, so twelve frames run well past what
    // was written.
    constexpr int kClipFrames = 2 * kRate, kRing = 4096;
    auto clip = AudioClip::CreateStreamed("ramp", kRate, 1, kClipFrames, kRing);
    ASSERT_TRUE(clip && clip->stream());
    AudioStream& ring = *clip->stream();
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->samples(), kClipFrames);
    EXPECT_EQ(ring.Writable(), kRing);
    std::vector<float> ramp(kClipFrames);
    for (int i = 0; i < kClipFrames; ++i) ramp[i] = static_cast<float>(i) / kClipFrames;
    ring.Write(ramp.data(), kRing);
    EXPECT_EQ(ring.Writable(), 0) << "the ring is full until the playhead moves";

    AudioSource& source = AddSource(clip);
    int64_t heard = 0;  // output frames so far = clip frames at the same rate
    int silent_after_ring = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Run(1);
        const auto out = MixLastFrame();
        for (size_t i = 0; i < out.size(); i += 2, ++heard) {
            // The last frame held is left unchecked, since interpolating it needs the next frame,
            // which was never written.
            if (heard < kRing - 1) {
                ASSERT_NEAR(out[i], ramp[heard] * kHalf, 2e-5f) << "clip frame " << heard;
            } else if (heard >= kRing) {
                ASSERT_EQ(out[i], 0.f) << "clip frame " << heard << " was never made";
                ++silent_after_ring;
            }
        }
    }
    EXPECT_GT(silent_after_ring, 0);
    // The frames behind the playhead may be made again; the ring never gives more than it has.
    const int room = ring.Writable();
    EXPECT_GT(room, kRing / 2);
    EXPECT_LE(room, kRing);
    // The ring may let go only of what lies behind the playhead, so its oldest frame is never
    // later than the source's position.
    EXPECT_LE(ring.lowest(), static_cast<int64_t>(source.timeSamples()));
    ring.Write(ramp.data() + kRing, room);
    Run(1);
    const auto out = MixLastFrame();
    // The source's time stands at the end of the mixed frame, so going back by its length gives
    // the clip frame of out[0]; clip and output share one rate.
    const int64_t at = source.timeSamples() - static_cast<int64_t>(out.size() / 2);
    for (size_t i = 0; i < out.size(); i += 2)
        if (at + static_cast<int64_t>(i / 2) < ring.written() - 1)
            ASSERT_NEAR(out[i], ramp[at + i / 2] * kHalf, 2e-5f) << "clip frame " << at + i / 2;
}

}  // namespace
}  // namespace ts::audio_test
