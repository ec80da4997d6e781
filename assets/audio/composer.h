#pragma once
// Writes a song's notes the way a producer programs a groove: drum lines as step patterns, chords
// and bass lines that follow a progression, arpeggios, and melodies as note lists. Every note goes
// through the song's feel: 16th swing and a little seeded looseness in timing and velocity, so
// repeats never sound machine-identical yet the same seed gives the same song.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/chord.h"
#include "assets/audio/dsp_random.h"
#include "assets/audio/song.h"

namespace ts {

class Composer {
  public:
    float swing = 0.f;         // 0 straight .. 0.33 triplet: how late the off-beat 16ths land
    float looseness = 0.004f;  // seconds of random timing either way
    float dynamics = 0.07f;    // random share of velocity either way

    Composer(Song& song, uint64_t seed);

    static double BarBeat(int bar) { return 4.0 * bar; }
    DspRandom& random() { return random_; }

    // Marks the start of a named section (intro, verse, ...).
    void Mark(std::string name, int bar);
    // The song's written music ends with bar `bar` (exclusive).
    void End(int bar);

    void Note(int track, double beat, double length, float pitch, float velocity, float tone = 1.f,
              bool glide = false);

    // One character per step (16 per bar unless `steps_per_bar` says otherwise), repeated over
    // `bars`: 'X' accent, 'x' normal, 'o' soft, 'g' ghost; anything else rests.
    void Drums(int track, int bar, int bars, std::string_view pattern, float velocity = 1.f,
               float pitch = 60.f, int steps_per_bar = 16);
    // Chord strikes on a 16th grid following the progression from bar `bar`: 'X' 'x' 'o' strike,
    // '-' holds the last strike, anything else rests. Voicings move by the smallest steps between
    // chords, within about an octave and a half above `low`.
    void Chords(int track, int bar, int bars, const Progression& progression, std::string_view rhythm,
                int low, float velocity, float tone = 1.f, int max_notes = 4);
    // A bass line on a 16th grid: 'R' root (accented), 'r' root, '5' fifth, '8' octave, '3' third,
    // '7' seventh, 'b' the fifth below, 'A' a half-step approach to the next chord's root, '-' holds,
    // anything else rests. The root sits in the octave from `low`.
    void Bass(int track, int bar, int bars, const Progression& progression, std::string_view pattern, int low,
              float velocity, float tone = 1.f);
    // Steps pick chord tones counted upward from `low` ('0' the lowest, up to '9'); '-' holds,
    // anything else rests.
    void Arpeggio(int track, int bar, int bars, const Progression& progression, std::string_view order,
                  int low, float velocity, float tone = 1.f, float gate = 0.7f, int steps_per_bar = 16);
    // "E5:2 D5:2 C5:4 -:4": note (or '-' for a rest) and length in 16ths (the last length when
    // left out). A trailing '!' accents, a trailing '~' slides into the note from the one before.
    // Returns the beat after the phrase.
    double Melody(int track, double beat, std::string_view phrase, float velocity, int transpose = 0,
                  float tone = 1.f);
    // A drum fill over the last beat or two of bar `bar`, replacing what those tracks had there.
    void Fill(int bar, int snare, int tom, int kick, float velocity);
    // Removes notes of `track` from [from, to) beats (to make room for a fill or a break).
    void Clear(int track, double from, double to);

  private:
    double Feel(double beat);
    float Vary(float velocity);
    std::vector<int> Voicing(int track, const Chord& chord, int low, int max_notes);

    Song& song_;
    DspRandom random_;
    std::map<int, std::vector<int>> last_voicing_;
};

}  // namespace ts
