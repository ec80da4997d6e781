#pragma once
// Chord symbols and note names as musicians write them, so songs read like lead sheets:
// "Dm9 G13 Cmaj9 A7b9", "E5", "F#3".

#include <optional>
#include <string_view>
#include <vector>

namespace ts {

struct Chord {
    int root = 0;                // pitch class, 0 = C
    int bass = 0;                // pitch class of the lowest note (differs for "C/E")
    std::vector<int> intervals;  // semitones above the root, ascending, may pass the octave

    int Third() const;    // 3 or 4 (the fourth for sus chords)
    int Fifth() const;    // 7, or 6 / 8 for diminished and augmented
    int Seventh() const;  // 10 or 11; 10 when the chord has none
};

// Empty when `symbol` is not a chord this parser knows.
std::optional<Chord> ParseChord(std::string_view symbol);
// MIDI note number ("C4" is 60); empty when not a note name.
std::optional<int> ParseNote(std::string_view name);

struct ChordSpan {
    double start = 0.0;  // beats from the progression's start
    double length = 4.0;
    Chord chord;
};

struct Progression {
    std::vector<ChordSpan> chords;
    double beats = 0.0;

    // The span sounding `beat` beats in, repeating the progression as needed.
    const ChordSpan& At(double beat) const;
    // The span after the one sounding at `beat`.
    const ChordSpan& After(double beat) const;
    // The same progression begun from its bar `bar`, for writing a passage one bar at a time.
    Progression Starting(int bar) const;
};

// One space-separated token per 4-beat bar; "Am,G" splits a bar evenly. Songs are code, so a typo
// is a programming error: it asserts, and in a release build the token is skipped with a log line.
Progression ParseProgression(std::string_view text);

}  // namespace ts
