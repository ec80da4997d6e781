/*
 * Pins down the sound toolkit by example: oscillators by where their spectral power falls, the
 * envelope by its level over time, and the parsers for chords, notes and progressions by tables of
 * input and result. The composer tests share a fixture whose song the Composer writes into, and
 * then read song.notes back. They set looseness to zero before writing a part, because note beats
 * are compared almost exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "assets/audio/chord.h"
#include "assets/audio/clip_analysis.h"
#include "assets/audio/composer.h"
#include "assets/audio/envelope.h"
#include "assets/audio/oscillator.h"

namespace ts {
namespace {

// Share of a tone's power that lies away from its harmonics: what aliasing adds.
float InharmonicShare(const std::vector<float>& samples, int rate, float hz) {
    auto clip = AudioClip::Create("tone", rate, 1, samples);
    const std::vector<float> power = PowerSpectrum(*clip, 4096, 16);
    // One bin is rate / 4096 wide, 7.8125 Hz at a rate of 32000, so the margin of four bins used
    // below is 31.25 Hz on either side of a harmonic.
    const float bin = static_cast<float>(rate) / 4096.f;
    double off = 0.0, total = 0.0;
    // Bin 0 is the constant offset and is left out. Frequencies under half of hz round to harmonic
    // 0, so power within four bins of zero counts as harmonic too.
    for (size_t b = 1; b < power.size(); ++b) {
        const float f = static_cast<float>(b) * bin;
        const float nearest = std::round(f / hz) * hz;
        total += power[b];
        if (std::fabs(f - nearest) > 4.f * bin) off += power[b];
    }
    return static_cast<float>(off / total);
}

TEST(OscillatorTest, BandLimitedSawAndSquareKeepHighNotesFreeOfFoldback) {
    constexpr int kRate = 32000;
    // The seventh harmonic, 17423 Hz, lies above half the rate and folds to 14577 Hz. That is 357
    // Hz from the sixth at 14934 Hz, well outside the 31.25 Hz margin.
    constexpr float kHz = 2489.f;  // D#7: its harmonics fold back far off the harmonic series
    std::vector<float> saw, square, naive;
    Oscillator a, b;
    a.SetFrequency(kHz, kRate);
    b.SetFrequency(kHz, kRate);
    float phase = 0.f;
    for (int i = 0; i < kRate; ++i) {
        saw.push_back(a.Saw());
        square.push_back(b.Square());
        naive.push_back(2.f * phase - 1.f);
        phase += kHz / kRate;
        if (phase >= 1.f) phase -= 1.f;
    }
    const float naive_share = InharmonicShare(naive, kRate, kHz);
    EXPECT_GT(naive_share, 0.01f) << "the test tone must alias when drawn naively";
    EXPECT_LT(InharmonicShare(saw, kRate, kHz), naive_share / 8.f);
    EXPECT_LT(InharmonicShare(square, kRate, kHz), naive_share / 8.f);
}

TEST(AdsrTest, RetriggerContinuesFromTheLevelReachedAndReleaseEndsIdle) {
    Adsr env;
    // At 1000 steps a second these times are 10, 100 and 50 steps, with 0.5 as the level held. The
    // 200 steps below outlast attack and decay, and 10 steps of release leave the envelope part
    // way down when it is struck again.
    env.Setup({0.01f, 0.1f, 0.5f, 0.05f}, 1000.f);
    env.NoteOn();
    for (int i = 0; i < 200; ++i) env.Next();
    EXPECT_NEAR(env.level(), 0.5f, 0.01f);
    env.NoteOff();
    for (int i = 0; i < 10; ++i) env.Next();
    const float before = env.level();
    env.NoteOn();
    // A linear attack of 10 steps rises 0.1 a step, hence the limit of 0.11.
    EXPECT_LT(std::fabs(env.Next() - before), 0.11f) << "a retrigger must not jump to zero or to full";
    env.NoteOff();
    // The cap keeps an envelope that fails to turn idle from hanging the test.
    for (int i = 0; i < 1000 && !env.idle(); ++i) env.Next();
    EXPECT_TRUE(env.idle());
    EXPECT_EQ(env.level(), 0.f);
}

TEST(ChordTest, SymbolsSpellTheirPitchClasses) {
    struct Case {
        const char* symbol;
        int root, bass;
        std::set<int> classes;
    };
    // G13 is expected without its fifth, D. The slash in D6/9 belongs to the chord's quality,
    // while the one in C/E names a bass note apart from the root.
    for (const Case& c :
         {Case{"C", 0, 0, {0, 4, 7}}, Case{"Am", 9, 9, {9, 0, 4}}, Case{"F#m7", 6, 6, {6, 9, 1, 4}},
          Case{"Bbmaj9", 10, 10, {10, 2, 5, 9, 0}}, Case{"G13", 7, 7, {7, 11, 5, 9, 4}},
          Case{"A7b9", 9, 9, {9, 1, 4, 7, 10}}, Case{"C/E", 0, 4, {0, 4, 7}},
          Case{"D6/9", 2, 2, {2, 6, 9, 11, 4}}, Case{"Ebsus4", 3, 3, {3, 8, 10}}}) {
        auto chord = ParseChord(c.symbol);
        ASSERT_TRUE(chord) << c.symbol;
        std::set<int> classes;
        // Intervals beyond the octave fold into 0 to 11, and the set drops order and doublings, so
        // only the pitch classes are compared.
        for (int i : chord->intervals) classes.insert((chord->root + i) % 12);
        EXPECT_EQ(chord->root, c.root) << c.symbol;
        EXPECT_EQ(chord->bass, c.bass) << c.symbol;
        EXPECT_EQ(classes, c.classes) << c.symbol;
    }
    for (const char* bad : {"", "H", "Cmaj8", "C/X", "c"}) EXPECT_FALSE(ParseChord(bad)) << bad;
}

TEST(ChordTest, NoteNamesGiveMidiNumbers) {
    struct Case {
        const char* name;
        int midi;
    };
    // The octave number belongs to the letter and the accidental is applied afterwards: Cb4 is 60
    // - 1 = 59 and B#3 is 59 + 1 = 60.
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb5", 82}, Case{"Cb4", 59},
                          Case{"B#3", 60}, Case{"E1", 28}, Case{"C-1", 0}})
        EXPECT_EQ(ParseNote(c.name), c.midi) << c.name;
    for (const char* bad : {"", "C", "H4", "C#", "C10", "4"}) EXPECT_FALSE(ParseNote(bad)) << bad;
}

TEST(ProgressionTest, FindsTheChordAtABeatAndRepeats) {
    // A space starts a new bar of four beats and a comma splits one: Am holds beats 0 to 4, F 4 to
    // 6, G 6 to 8 and C 8 to 12. Beat 12.5 wraps to 0.5, and Starting(1) moves Am to the end, to
    // beats 8 to 12.
    const Progression p = ParseProgression("Am F,G C");
    EXPECT_EQ(p.beats, 12.0);
    EXPECT_EQ(p.At(0.0).chord.root, 9);
    EXPECT_EQ(p.At(5.9).chord.root, 5);
    EXPECT_EQ(p.At(6.0).chord.root, 7);
    EXPECT_EQ(p.At(11.99).chord.root, 0);
    EXPECT_EQ(p.At(12.5).chord.root, 9);
    EXPECT_EQ(p.After(7.0).chord.root, 0);
    EXPECT_EQ(p.After(9.0).chord.root, 9);
    const Progression later = p.Starting(1);
    EXPECT_EQ(later.At(0.0).chord.root, 5);
    EXPECT_EQ(later.At(8.0).chord.root, 9);
}

class ComposerTest : public ::testing::Test {
  protected:
    ComposerTest() {
        song.bpm = 120.f;
        song.AddTrack({.name = "Keys", .instrument = FmPatch{}});
    }
    std::vector<NoteEvent> NotesAt(double beat) const {
        std::vector<NoteEvent> out;
        for (const NoteEvent& n : song.notes)
            if (std::fabs(n.beat - beat) < 1e-9) out.push_back(n);
        return out;
    }
    Song song;
};

TEST_F(ComposerTest, SwingDelaysOnlyTheOffbeatSixteenths) {
    Composer c(song, 1);
    c.swing = 0.3f;
    c.looseness = 0.f;
    c.Drums(0, 0, 1, "xxxxxxxxxxxxxxxx");
    ASSERT_EQ(song.notes.size(), 16u);
    for (int step = 0; step < 16; ++step) {
        const double written = step * 0.25;
        // Step 1 is written at 0.25 and moves by 0.3 of a step, 0.075, to 0.325.
        const double expected = step % 2 ? written + 0.3 * 0.25 : written;
        EXPECT_NEAR(song.notes[static_cast<size_t>(step)].beat, expected, 1e-6) << "step " << step;
    }
}

TEST_F(ComposerTest, ChordVoicingsMoveByStepsAndKeepTheChordsColour) {
    Composer c(song, 1);
    c.looseness = 0.f;
    c.dynamics = 0.f;
    const Progression p = ParseProgression("Dm9 G13 Cmaj9 A7b9 Dm9 G13 Cmaj9 A7b9");
    c.Chords(0, 0, 8, p, "x---------------", 55, 0.7f);
    std::vector<int> previous;
    for (int bar = 0; bar < 8; ++bar) {
        std::vector<int> notes;
        for (const NoteEvent& n : NotesAt(bar * 4.0)) notes.push_back(static_cast<int>(n.pitch));
        // Sorting pairs each voice with the one of the same rank in the previous bar, and the
        // check for four notes keeps the indexing of previous in range.
        std::sort(notes.begin(), notes.end());
        ASSERT_EQ(notes.size(), 4u) << "bar " << bar;
        EXPECT_GE(notes.front(), 55);
        EXPECT_LE(notes.back(), 55 + 21);
        const Chord& chord = p.At(bar * 4.0).chord;
        std::set<int> classes;
        for (int n : notes) classes.insert(n % 12);
        EXPECT_TRUE(classes.count((chord.root + chord.Third()) % 12)) << "bar " << bar << " lost its third";
        EXPECT_TRUE(classes.count((chord.root + chord.Seventh()) % 12))
            << "bar " << bar << " lost its seventh";
        if (!previous.empty()) {
            int moved = 0;
            for (size_t i = 0; i < notes.size(); ++i) moved += std::abs(notes[i] - previous[i]);
            // Twelve semitones over four voices allow three a voice on average.
            EXPECT_LE(moved, 12) << "bar " << bar << " leaps instead of leading";
        }
        previous = notes;
    }
}

TEST_F(ComposerTest, MelodyAndBassLandOnTheirWrittenNotes) {
    Composer c(song, 1);
    c.looseness = 0.f;
    // Lengths count sixteenths, so 2 + 2 + 4 + 8 fill the four beats from 4 to 8. The rest takes
    // time but adds no note, and the last argument raises the pitches by two semitones: E5 is 76
    // and comes out as 78.
    const double end = c.Melody(0, 4.0, "E5:2 -:2 G5:4~ C6:8!", 0.8f, 2);
    EXPECT_DOUBLE_EQ(end, 8.0);
    ASSERT_EQ(song.notes.size(), 3u);
    EXPECT_EQ(song.notes[0].pitch, 78.f);
    EXPECT_DOUBLE_EQ(song.notes[1].beat, 5.0);
    EXPECT_TRUE(song.notes[1].glide);
    EXPECT_DOUBLE_EQ(song.notes[2].beat, 6.0);
    EXPECT_EQ(song.notes[2].pitch, 86.f);
    EXPECT_GT(song.notes[2].velocity, 0.8f);

    song.notes.clear();
    // The pattern is laid out once per bar, six notes each time. The approach note looks at the
    // coming chord's bass: 43 - 1 = 42 before G, and 40 - 1 = 39 where the progression wraps to
    // C/E.
    c.Bass(0, 0, 2, ParseProgression("C/E G"), "R.5.8.3.7...A---", 36, 0.8f);
    std::vector<int> line;
    for (const NoteEvent& n : song.notes) line.push_back(static_cast<int>(n.pitch));
    // Over C/E: the slash bass E, C's fifth, the octave, third and seventh, then a half step under
    // G; over G the same, then a half step under the E that comes round again.
    EXPECT_EQ(line, (std::vector<int>{40, 43, 52, 40, 46, 42, 43, 50, 55, 47, 53, 39}));
}

}  // namespace
}  // namespace ts
