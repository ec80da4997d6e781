/*
 * Holds the song catalogue to its promises: lookup by name, rendering on demand, repeatable
 * samples, and a streamed song equal to the one rendered whole. The plain tests work on a few
 * named songs, while the parameterised suite renders each catalogue song to its end and measures
 * loudness, spectrum and section levels. AllSongNames feeds both the uniqueness check and the
 * suite's parameters, so a song added to either list is measured without a change here.
 */
#include "assets/audio/music_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets/audio/clip_analysis.h"
#include "platform/core/log.h"

namespace ts {
namespace {

std::vector<std::string> AllSongNames() {
    std::vector<std::string> names;
    // The braces deduce one element type, so both functions must go on returning the same type.
    for (auto list : {TuningSongs(), RaceSongs()})
        for (const SongEntry& e : list) names.emplace_back(e.name);
    return names;
}

TEST(MusicLibraryTest, OffersThreeOrMoreSongsForEachSection) {
    EXPECT_GE(TuningSongs().size(), 3u);
    EXPECT_GE(RaceSongs().size(), 3u);
    for (const SongEntry& e : TuningSongs()) EXPECT_EQ(e.section, MusicSection::Tuning) << e.name;
    for (const SongEntry& e : RaceSongs()) EXPECT_EQ(e.section, MusicSection::Race) << e.name;
    const std::vector<std::string> names = AllSongNames();
    // A set drops repeats, so the sizes agree only when no name occurs twice, across the two
    // sections as well as within one.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "names must be unique";
    for (const std::string& name : names) EXPECT_EQ(FindSong(name)->name, name);
}

TEST(MusicLibraryTest, AnUnknownSongIsRefusedWithAReason) {
    LogCapture log;
    EXPECT_EQ(FindSong("Elevator Bossa"), nullptr);
    EXPECT_EQ(MakeSong("Elevator Bossa"), nullptr);
    EXPECT_EQ(MakeSongRenderer(""), nullptr);
    EXPECT_TRUE(log.Contains("no song named 'Elevator Bossa'"));
}

TEST(MusicLibraryTest, SongsAreNotRenderedUntilAsked) {
    auto renderer = MakeSongRenderer(AllSongNames().front());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->renderedFrames(), 0);
    // The clip reports its final length while no frame is made yet, so its sample count says
    // nothing about progress; renderedFrames() and done() do.
    EXPECT_EQ(renderer->clip()->samples(), renderer->totalFrames());
    EXPECT_FALSE(renderer->done());
}

TEST(MusicLibraryTest, TheSameSongRendersToTheSameSamples) {
    // Eight seconds reach into every song's second section.
    for (const char* name : {"Midnight Garage", "Nitro Boulevard"}) {
        auto a = MakeSongRenderer(name);
        auto b = MakeSongRenderer(name);
        const int frames = 8 * a->song().sample_rate;
        a->RenderSome(frames);
        b->RenderSome(frames);
        // Exact equality, with no tolerance: unseeded noise or state shared between the two
        // renderers would show up here.
        EXPECT_EQ(a->clip()->data(), b->clip()->data()) << name;
    }
}

// What the game plays, made on the stream's thread into a ring that wraps many times, is the
// same music as the song rendered whole: sample for sample over its first seconds.
TEST(MusicLibraryTest, AStreamedSongIsTheWholeRenderSampleForSample) {
    for (const char* name : {"Sunday Tune-Up", "Redline Run"}) {
        auto whole = MakeSongRenderer(name);
        const int rate = whole->song().sample_rate;
        const int frames = 6 * rate;
        whole->RenderSome(frames);
        const std::vector<float>& want = whole->clip()->data();

        const SongEntry* entry = FindSong(name);
        ASSERT_TRUE(entry);
        // The 0.05 is the head start in seconds that the writtenFrames() check below expects as
        // rate / 20; at a rate of 48000 that would be 2400 frames.
        SongStream stream(entry->compose(), 0.05, 8192);
        AudioStream& ring = *stream.clip()->stream();
        EXPECT_EQ(stream.clip()->samples(), whole->totalFrames()) << name;
        EXPECT_GE(stream.writtenFrames(), rate / 20) << name << ": the start is made before playback";
        int64_t read = 0;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (read < frames) {
            // Capped at `frames` because the stream runs on through the song, while `whole` was
            // rendered only that far and has nothing to compare beyond it.
            const int64_t written = std::min<int64_t>(ring.written(), frames);
            // Falling below lowest() would mean that the writer had overrun frames this loop has
            // not compared yet.
            ASSERT_GE(read, ring.lowest());
            for (; read < written; ++read) {
                const float* got = ring.frame(read);
                // `want` interleaves left and right, so frame 5 of the ring is compared with
                // want[10] and want[11].
                ASSERT_EQ(got[0], want[2 * read]) << name << " frame " << read;
                ASSERT_EQ(got[1], want[2 * read + 1]) << name << " frame " << read;
            }
            // Moved only after the batch is compared, so no frame is given up before it has been
            // checked.
            ring.SetReadPosition(read);
            // Without this deadline a stream that stops writing would keep the loop waiting
            // forever.
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << name << ": the stream stopped at " << read;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

TEST(MusicLibraryTest, AStreamOfAnUnknownSongIsRefused) {
    EXPECT_EQ(MakeSongStream("No Such Song", 0.1), nullptr);
}

// Each song rendered whole and measured as a listener's ears would judge it.
class SongTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SongTest, IsAFullCleanAndEvenlyLoudSong) {
    auto renderer = MakeSongRenderer(GetParam());
    ASSERT_TRUE(renderer);
    renderer->RenderAll();
    const AudioClip& clip = *renderer->clip();
    EXPECT_EQ(clip.name, GetParam());
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_GE(clip.length(), 60.f);

    for (float s : clip.data()) {
        // ASSERT stops at the first bad sample; EXPECT could report a failure for each one in a
        // minute or more of music.
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LT(std::fabs(s), 1.f) << "nothing may reach full scale";
    }
    const Levels all = MeasureLevels(clip);
    // Every song sits within a decibel and a half of -15.5 dBFS, so none jumps out after another.
    EXPECT_NEAR(Decibels(all.rms), -15.5f, 1.5f);
    EXPECT_LT(std::fabs(all.dc), 0.002f);
    EXPECT_GT(BandShare(clip, 30.f, 200.f), 0.25f) << "the bass is missing";
    EXPECT_GT(BandShare(clip, 2000.f, 16000.f), 0.005f) << "no cymbals or air";

    // It starts and ends on silence, so one song can follow another without a click.
    EXPECT_LT(std::fabs(clip.data()[0]), 1e-3f);
    // The last value must be exactly zero, where the first may be off by a thousandth.
    EXPECT_EQ(clip.data()[clip.data().size() - 1], 0.f);

    // Sections: none is silent, and the body never drops far below the song's level.
    const auto& sections = renderer->song().sections;
    ASSERT_GE(sections.size(), 4u) << "a song needs an intro, a body with variation and an ending";
    for (size_t i = 0; i < sections.size(); ++i) {
        const int first = renderer->FrameOfBeat(sections[i].beat);
        // A section ends where the next begins; the last one runs to the end of the clip and so
        // includes the tail.
        const int last =
            i + 1 < sections.size() ? renderer->FrameOfBeat(sections[i + 1].beat) : clip.samples();
        // MeasureLevels takes a start and a count, not an end, hence last - first.
        const float rms = Decibels(MeasureLevels(clip, first, last - first).rms);
        // The first and last sections may fade, so their floor is 10 dB lower than the body's.
        const bool edge = i == 0 || i + 1 == sections.size();
        EXPECT_GT(rms, edge ? -32.f : -22.f) << sections[i].name << " at " << first;
        EXPECT_LT(rms, -11.f) << sections[i].name << " at " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSongs, SongTest, ::testing::ValuesIn(AllSongNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Sunday Tune-Up" becomes "SundayTuneUp". Two songs that
                             // differ only in spaces or punctuation would end up with the same
                             // test name, which GoogleTest refuses.
                             std::string id;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) id += c;
                             return id;
                         });

}  // namespace
}  // namespace ts
