/*
 * Checks the song renderer on small hand-made songs: slicing the work leaves the samples
 * unchanged, the length follows from beats, tempo and tail, a note on an unknown track is dropped,
 * and mono notes slide without a step. The first three tests share Sampler, which builds a fresh
 * song on each call, so every renderer starts from the same input. The slide test uses one bare
 * sine track instead, so that a jump in the waveform points at the note handling and not at a rich
 * timbre.
 */
#include "assets/audio/song_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/audio/clip_analysis.h"
#include "platform/core/log.h"

namespace ts {
namespace {

// Two seconds that use every kind of instrument, pumping, a choke group and a mono slide.
Song Sampler() {
    Song song;
    song.name = "Sampler";
    song.bpm = 120.f;
    song.sample_rate = 16000;
    song.tail = 0.5f;
    song.delay = {.seconds = 0.2f, .feedback = 0.4f, .tone = 3000.f};
    // AddTrack returns the index that notes carry, so the tracks are added before the notes that
    // name them. The kick is the one track that ducks others, and the pad answers it with its own
    // duck amount.
    const int kick = song.AddTrack(
        {.name = "Kick", .instrument = DrumHit{DrumKind::Kick}, .gain = 0.6f, .ducks_others = true});
    const int hat =
        song.AddTrack({.name = "Hat", .instrument = DrumHit{DrumKind::OpenHat}, .gain = 0.3f, .choke = 1});
    // Shares choke number 1 with the open hat and enters at beat 0.75, just where the open hat's
    // note ends and its ring would go on.
    const int closed = song.AddTrack(
        {.name = "Closed", .instrument = DrumHit{DrumKind::ClosedHat}, .gain = 0.3f, .choke = 1});
    const int pad = song.AddTrack({.name = "Pad",
                                   .instrument = SynthPatch{},
                                   .gain = 0.2f,
                                   .spread = 0.5f,
                                   .reverb = 0.3f,
                                   .duck = 0.6f});
    const int lead = song.AddTrack({.name = "Lead",
                                    .instrument = SynthPatch{.vibrato = 0.3f},
                                    .mono = true,
                                    .gain = 0.2f,
                                    .delay = 0.3f,
                                    .lowpass = 3000.f,
                                    .highpass = 200.f});
    const int keys = song.AddTrack(
        {.name = "Keys", .instrument = FmPatch{.tine_ratio = 14.f, .tine_index = 1.f}, .gain = 0.2f});
    const int pluck = song.AddTrack({.name = "Pluck", .instrument = PluckPatch{}, .gain = 0.3f});
    const int vinyl = song.AddTrack({.name = "Vinyl", .instrument = CracklePatch{}, .gain = 0.3f});
    // Times and lengths are in beats: at 120 bpm, beat 1.5 falls at 0.75 seconds.
    auto note = [&](int track, double beat, double length, float pitch, bool glide = false) {
        song.notes.push_back({beat, length, pitch, 0.8f, 1.f, track, glide});
    };
    for (int b = 0; b < 4; ++b) note(kick, b, 0.25, 60.f);
    note(hat, 0.5, 0.25, 60.f);
    note(closed, 0.75, 0.25, 60.f);
    for (float p : {57.f, 60.f, 64.f}) note(pad, 0.0, 3.0, p);
    // Lasts to beat 1.05, past the start of the next lead note at 1.0, so the mono track must hand
    // over while it still sounds.
    note(lead, 0.0, 1.05, 72.f);
    note(lead, 1.0, 1.0, 76.f, true);
    note(keys, 1.5, 1.0, 67.f);
    note(pluck, 2.0, 0.5, 55.f);
    note(vinyl, 0.0, 4.0, 60.f);
    song.beats = 4.0;
    return song;
}

TEST(SongRendererTest, SlicedRenderingMatchesRenderingInOneGo) {
    SongRenderer whole(Sampler());
    whole.RenderAll();
    SongRenderer sliced(Sampler());
    ASSERT_EQ(sliced.clip()->samples(), whole.totalFrames()) << "the clip has its full length from the start";
    // RenderSome returns true once the song is complete, so the finishing call ends the loop
    // uncounted.
    int calls = 0;
    while (!sliced.RenderSome(333)) ++calls;
    // The song has 40000 frames: 120 slices of 333 leave 40 over, so the last slice is a short
    // one. The count shows that the work really was cut up.
    EXPECT_GT(calls, 10);
    EXPECT_EQ(sliced.renderedFrames(), sliced.totalFrames());
    EXPECT_EQ(sliced.clip()->data(), whole.clip()->data());
}

TEST(SongRendererTest, LastsTheWrittenMusicPlusTheTailAndEndsInSilence) {
    SongRenderer renderer(Sampler());
    // Four beats at half a second each plus the half-second tail make 2.5 seconds, or 40000 frames
    // at 16000 a second.
    EXPECT_EQ(renderer.totalFrames(), static_cast<int>(std::ceil((4 * 0.5 + 0.5) * 16000)));
    EXPECT_FALSE(renderer.done());
    renderer.RenderAll();
    EXPECT_TRUE(renderer.done());
    const AudioClip& clip = *renderer.clip();
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.sampleRate(), 16000);
    const Levels levels = MeasureLevels(clip);
    EXPECT_GT(levels.rms, 0.01f);
    EXPECT_LT(levels.peak, 1.f);
    // The last two values are the right and left samples of the final frame.
    EXPECT_EQ(clip.data()[clip.data().size() - 1], 0.f);
    EXPECT_EQ(clip.data()[clip.data().size() - 2], 0.f);
}

TEST(SongRendererTest, ANoteForAMissingTrackIsSkippedWithAReason) {
    Song song = Sampler();
    // Sampler adds eight tracks, so index 42 names none of them.
    song.notes.push_back({0.0, 1.0, 60.f, 1.f, 1.f, 42, false});
    // Opened before the renderer is built, so the message is caught whether it is logged on
    // construction or while rendering.
    LogCapture log;
    SongRenderer renderer(std::move(song));
    renderer.RenderAll();
    EXPECT_TRUE(log.Contains("track 42"));
    EXPECT_LT(MeasureLevels(*renderer.clip()).peak, 1.f);
}

// Even notes last 0.55 beats and overlap the next by 0.05; odd ones last 0.5 and end exactly where
// the next begins. Only the odd notes ask for a glide, and the pitches cycle through 40, 43 and
// 46, so both kinds of takeover happen with a change of pitch.
TEST(SongRendererTest, SlidingMonoNotesNeverJump) {
    Song song;
    song.name = "Slide";
    song.sample_rate = 16000;
    song.tail = 0.2f;
    song.AddTrack({.name = "Bass",
                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Sine}},
                                            .cutoff = 8000.f,
                                            .amp = {0.01f, 0.1f, 1.f, 0.05f},
                                            .glide = 0.05f},
                   .mono = true,
                   .gain = 0.8f});
    // Back-to-back and overlapping notes: takeovers must neither restart the wave nor the envelope.
    for (int i = 0; i < 8; ++i)
        song.notes.push_back({i * 0.5, i % 2 ? 0.5 : 0.55, 40.f + 3.f * (i % 3), 0.8f, 1.f, 0, i % 2 == 1});
    song.beats = 4.0;
    SongRenderer renderer(std::move(song));
    renderer.RenderAll();
    const auto& d = renderer.clip()->data();
    float worst = 0.f;
    // Steps of two compare the left channel with itself one frame earlier; neighbouring values
    // would compare left with right.
    for (size_t i = 2; i < d.size(); i += 2) worst = std::max(worst, std::fabs(d[i] - d[i - 2]));
    // A 60 Hz sine at this level moves at most ~0.02 a sample; a click would be many times that.
    EXPECT_LT(worst, 0.05f);
}

}  // namespace
}  // namespace ts
