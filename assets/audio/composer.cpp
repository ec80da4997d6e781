/*
 * Turns short text patterns and a chord progression into NoteEvents appended to one Song. The
 * pattern writers walk a step grid, look up the chord under a step where they follow harmony, and
 * hand each result to Note, which applies timing feel and velocity variation. One random generator
 * serves Note and Fill, so adding or reordering such calls changes the variation of whatever is
 * written afterwards. Chord voicings depend on call order too, each being chosen by its distance
 * from the track's last one.
 */
#include "assets/audio/composer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/log.h"

namespace ts {

namespace {

constexpr double kSixteenth = 0.25;
constexpr double kEarly = 0.05;  // beats a loosely played note may land before its grid line

// Leaves out 'g', so a ghost step in a chord rhythm rests although StrikeVelocity has a level for
// it.
bool IsStrike(char c) {
    return c == 'X' || c == 'x' || c == 'o';
}

float StrikeVelocity(char c) {
    switch (c) {
        case 'X':
            return 1.f;
        case 'x':
            return 0.78f;
        case 'o':
            return 0.55f;
        case 'g':
            return 0.3f;
        default:
            return 0.f;
    }
}

// Finds the lowest note at or above `low` with this pitch class. The second modulo is needed
// because a C++ remainder keeps its sign: for class 0 and low 43, -43 % 12 is -7, which becomes 5
// and gives 48.
int Place(int pitch_class, int low) {
    return low + ((pitch_class - low) % 12 + 12) % 12;
}

// Steps a strike at `step` holds, counting the '-' after it within `total` steps.
int HoldSteps(std::string_view pattern, int step, int total) {
    int held = 1;
    // The index wraps, so a '-' that opens the pattern extends a strike from the end of the
    // previous repeat. The pattern must not be empty, hence the early returns in the callers.
    const int n = static_cast<int>(pattern.size());
    while (step + held < total && pattern[static_cast<size_t>((step + held) % n)] == '-') ++held;
    return held;
}

}  // namespace

Composer::Composer(Song& song, uint64_t seed) : song_(song), random_(seed) {}

void Composer::Mark(std::string name, int bar) {
    song_.sections.push_back({std::move(name), BarBeat(bar)});
}

void Composer::End(int bar) {
    song_.beats = BarBeat(bar);
}

// Stretches the first sixteenth of an eighth by 1 + swing and squeezes the second by 1 - swing, so
// eighth lines stay put and only what lies between them moves. With swing 0.2, beat 1.25 becomes
// 1.3 and 1.375 becomes 1.4, before the random part.
double Composer::Feel(double beat) {
    const double eighth = std::floor(beat * 2.0) * 0.5;
    const double x = beat - eighth;
    const double s = swing;
    const double swung =
        x < kSixteenth ? x * (1.0 + s) : kSixteenth * (1.0 + s) + (x - kSixteenth) * (1.0 - s);
    // Seconds become beats, so the jitter is equally wide at any tempo: 0.004 s at half a second
    // per beat is up to 0.008 beat either way.
    const double loose = looseness / song_.SecondsPerBeat() * random_.Bipolar();
    return std::max(0.0, eighth + swung + loose);
}

float Composer::Vary(float velocity) {
    return std::clamp(velocity * (1.f + dynamics * random_.Bipolar()), 0.02f, 1.3f);
}

// Feel draws its random number before Vary does, and swapping them would change what a given seed
// produces. Only the start is shifted; `length` stays as passed. Notes are appended in call order,
// not sorted by beat.
void Composer::Note(int track, double beat, double length, float pitch, float velocity, float tone,
                    bool glide) {
    assert(track >= 0 && track < static_cast<int>(song_.tracks.size()));
    NoteEvent note;
    note.beat = Feel(beat);
    note.length = length;
    note.pitch = pitch;
    note.velocity = Vary(velocity);
    note.tone = tone;
    note.track = track;
    note.glide = glide;
    song_.notes.push_back(note);
}

void Composer::Drums(int track, int bar, int bars, std::string_view pattern, float velocity, float pitch,
                     int steps_per_bar) {
    if (pattern.empty()) return;
    // A bar is four beats, so 16 steps give 0.25 beat each and 12 give triplets of 1/3 beat.
    const double step = 4.0 / steps_per_bar;
    const int total = bars * steps_per_bar;
    for (int s = 0; s < total; ++s) {
        const float v = StrikeVelocity(pattern[static_cast<size_t>(s) % pattern.size()]);
        if (v > 0.f) Note(track, BarBeat(bar) + s * step, step, pitch, v * velocity);
    }
}

// Picks the inversion that moves least from the track's last voicing and remembers it. Each
// rotation of the distinct chord tones is stacked upward from `low` and priced. For a C triad from
// 48 the candidates are 48 52 55, 52 55 60 and 55 60 64; an F triad following 52 55 60 costs 3, 15
// or 9, so 53 57 60 wins.
std::vector<int> Composer::Voicing(int track, const Chord& chord, int low, int max_notes) {
    std::vector<int> tones;
    for (int interval : chord.intervals) {
        const int pc = (chord.root + interval) % 12;
        if (std::find(tones.begin(), tones.end(), pc) == tones.end()) tones.push_back(pc);
    }
    // Close position: tones in scale order above the root, so each rotation is one inversion.
    std::sort(tones.begin(), tones.end(),
              [&](int a, int b) { return (a - chord.root + 12) % 12 < (b - chord.root + 12) % 12; });
    // Thin big chords the way a pianist does: the fifth goes first, then the root (the bass has it).
    for (int drop : {(chord.root + chord.Fifth()) % 12, chord.root}) {
        if (static_cast<int>(tones.size()) <= max_notes) break;
        tones.erase(std::remove(tones.begin(), tones.end(), drop), tones.end());
    }
    if (static_cast<int>(tones.size()) > max_notes) tones.resize(static_cast<size_t>(max_notes));

    const auto previous = last_voicing_.find(track);
    std::vector<int> best;
    double best_cost = std::numeric_limits<double>::max();
    for (size_t r = 0; r < tones.size(); ++r) {
        std::vector<int> notes;
        int note = Place(tones[r], low);
        notes.push_back(note);
        for (size_t k = 1; k < tones.size(); ++k) {
            // Searching from note + 1 forces each tone above the one before, so voices ascend and
            // can be compared by index below.
            note = Place(tones[(r + k) % tones.size()], note + 1);
            notes.push_back(note);
        }
        double mean = 0.0;
        for (int n : notes) mean += n;
        mean /= static_cast<double>(notes.size());
        double cost = 0.0;
        if (previous != last_voicing_.end() && previous->second.size() == notes.size()) {
            for (size_t k = 0; k < notes.size(); ++k) cost += std::abs(notes[k] - previous->second[k]);
        } else if (previous != last_voicing_.end()) {
            // Differing note counts leave no voice-to-voice match, so the centres are compared,
            // scaled by the note count to be on a par with the per-voice sum.
            double old = 0.0;
            for (int n : previous->second) old += n;
            old /= static_cast<double>(previous->second.size());
            cost = std::fabs(mean - old) * static_cast<double>(notes.size());
        } else {
            // The first chord on a track aims for a centre nine semitones above `low`: the C triad
            // from 48 costs 16, 4 or 8, so 52 55 60 wins.
            cost = std::fabs(mean - (low + 9)) * static_cast<double>(notes.size());
        }
        // A penalty rather than a limit: a top note past low + 21 is still chosen when the
        // alternatives cost more.
        cost += 3.0 * std::max(0, notes.back() - (low + 21));
        if (cost < best_cost) {
            best_cost = cost;
            best = notes;
        }
    }
    last_voicing_[track] = best;
    return best;
}

void Composer::Chords(int track, int bar, int bars, const Progression& progression, std::string_view rhythm,
                      int low, float velocity, float tone, int max_notes) {
    if (rhythm.empty() || progression.chords.empty()) return;
    const int total = bars * 16;
    const int n = static_cast<int>(rhythm.size());
    for (int s = 0; s < total; ++s) {
        const char c = rhythm[static_cast<size_t>(s % n)];
        if (!IsStrike(c)) continue;
        const int held = HoldSteps(rhythm, s, total);
        // A held strike that runs into a chord change is struck again with the new chord.
        int from = s;
        while (from < s + held) {
            const ChordSpan& span = progression.At(from * kSixteenth);
            // Spans are compared by address, so a neighbouring span with the same chord also
            // counts as a change. A whole-bar strike over a change at beat 2 becomes steps 0 to 8
            // and 8 to 16, each lasting 1.94 beats, the second at 0.85 of the velocity.
            int to = from + 1;
            while (to < s + held && &progression.At(to * kSixteenth) == &span) ++to;
            const float v = StrikeVelocity(c) * velocity * (from == s ? 1.f : 0.85f);
            for (int pitch : Voicing(track, span.chord, low, max_notes))
                Note(track, BarBeat(bar) + from * kSixteenth, (to - from) * kSixteenth * 0.97, pitch, v,
                     tone);
            from = to;
        }
    }
}

// A strike takes its pitch from the chord under its first step and keeps it while held, even
// across a chord change, unlike Chords. 'R', 'r', '8' and 'A' use the chord's bass note, while
// '5', '3', '7' and 'b' are measured from its root, which matters when the two differ.
void Composer::Bass(int track, int bar, int bars, const Progression& progression, std::string_view pattern,
                    int low, float velocity, float tone) {
    if (pattern.empty() || progression.chords.empty()) return;
    const int total = bars * 16;
    const int n = static_cast<int>(pattern.size());
    for (int s = 0; s < total; ++s) {
        const char c = pattern[static_cast<size_t>(s % n)];
        const double beat = s * kSixteenth;
        const Chord& chord = progression.At(beat).chord;
        const int bass = Place(chord.bass, low);
        const int root = Place(chord.root, low);
        int pitch = 0;
        float v = 0.85f;
        switch (c) {
            case 'R':
                pitch = bass, v = 1.f;
                break;
            case 'r':
                pitch = bass, v = 0.7f;
                break;
            case '5':
                pitch = root + chord.Fifth();
                break;
            case '8':
                pitch = bass + 12;
                break;
            case '3':
                pitch = root + chord.Third();
                break;
            case '7':
                pitch = root + chord.Seventh();
                break;
            case 'b':
                pitch = root + chord.Fifth() - 12;
                break;
            case 'A':
                pitch = Place(progression.After(beat).chord.bass, low) - 1, v = 0.8f;
                break;
            default:
                continue;
        }
        // Folds high notes down an octave: with low 28 and the root at 38, a major seventh gives
        // 49, above the limit of 47, and becomes 37.
        if (pitch > low + 19) pitch -= 12;
        const int held = HoldSteps(pattern, s, total);
        Note(track, BarBeat(bar) + beat, held * kSixteenth * 0.92, static_cast<float>(pitch), v * velocity,
             tone);
    }
}

void Composer::Arpeggio(int track, int bar, int bars, const Progression& progression, std::string_view order,
                        int low, float velocity, float tone, float gate, int steps_per_bar) {
    if (order.empty() || progression.chords.empty()) return;
    const int total = bars * steps_per_bar;
    const int n = static_cast<int>(order.size());
    const double step = 4.0 / steps_per_bar;
    for (int s = 0; s < total; ++s) {
        const char c = order[static_cast<size_t>(s % n)];
        if (c < '0' || c > '9') continue;
        const Chord& chord = progression.At(s * step).chord;
        std::vector<int> ladder;
        // C major from 48 gives the rungs 48 52 55 60 64 67 72 76 79, so '3' plays 60. Three
        // octaves of a triad hold nine tones, so '9' rests there.
        for (int note = low; note < low + 36 && ladder.size() < 10; ++note)
            for (int interval : chord.intervals)
                if ((chord.root + interval) % 12 == ((note % 12) + 12) % 12) {
                    ladder.push_back(note);
                    break;
                }
        const size_t index = static_cast<size_t>(c - '0');
        if (index >= ladder.size()) continue;
        const int held = HoldSteps(order, s, total);
        Note(track, BarBeat(bar) + s * step, held * step * gate, static_cast<float>(ladder[index]), velocity,
             tone);
    }
}

// Parses the whole phrase before writing, because how long a note is held depends on whether the
// next one slides. "E5:2 D5 C5:4" from beat 0 places notes at 0, 0.5 and 1 and returns 2, where
// the next phrase can start.
double Composer::Melody(int track, double beat, std::string_view phrase, float velocity, int transpose,
                        float tone) {
    struct Written {
        int pitch = -1;  // -1 rests
        double length = 1.0;
        bool accent = false;
        bool slide = false;
    };
    std::vector<Written> written;
    double last_length = 4.0;
    size_t pos = 0;
    while (pos < phrase.size()) {
        while (pos < phrase.size() && phrase[pos] == ' ') ++pos;
        if (pos >= phrase.size()) break;
        size_t end = phrase.find(' ', pos);
        if (end == std::string_view::npos) end = phrase.size();
        std::string_view token = phrase.substr(pos, end - pos);
        pos = end;
        Written w;
        while (!token.empty() && (token.back() == '!' || token.back() == '~')) {
            (token.back() == '!' ? w.accent : w.slide) = true;
            token.remove_suffix(1);
        }
        const size_t colon = token.find(':');
        std::string_view name = token.substr(0, colon);
        if (colon != std::string_view::npos)
            last_length = std::atof(std::string(token.substr(colon + 1)).c_str());
        w.length = last_length;
        if (name != "-") {
            auto note = ParseNote(name);
            // With asserts compiled out, a bad name is logged and becomes a rest that keeps its
            // length, so later notes stay in time.
            assert(note && "unknown note name in a melody");
            if (!note) {
                Log::Error(Str("Melody: '", name, "' is not a note name; rested"));
            } else {
                w.pitch = *note + transpose;
            }
        }
        written.push_back(w);
    }
    double at = beat;
    for (size_t i = 0; i < written.size(); ++i) {
        const Written& w = written[i];
        const double length = w.length * kSixteenth;
        if (w.pitch >= 0) {
            const bool tied_on = i + 1 < written.size() && written[i + 1].slide && written[i + 1].pitch >= 0;
            // A note that slides on stays held into the next, so the mono voice glides rather than restrikes.
            const double held = tied_on ? length + 0.05 : length * 0.9;
            Note(track, at, held, static_cast<float>(w.pitch), velocity * (w.accent ? 1.15f : 1.f), tone,
                 w.slide);
        }
        // Advances by the written length, not the swung or shortened one, so feel and gaps do not
        // accumulate.
        at += length;
    }
    return at;
}

// Both ends shift early by kEarly, since Feel may have put a note ahead of its line. Clearing 11
// to 12 removes 10.95 up to 11.95, so a loose downbeat at 11.99 survives for the next bar.
void Composer::Clear(int track, double from, double to) {
    auto& notes = song_.notes;
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [&](const NoteEvent& n) {
                                   return n.track == track && n.beat >= from - kEarly && n.beat < to - kEarly;
                               }),
                notes.end());
}

// Call it after the patterns it interrupts, because it clears only notes already in the song.
// Clearing comes before writing, or the fill would wipe itself. With a negative `tom` the snare
// takes the tom part; with a negative `kick` the kick step is dropped.
void Composer::Fill(int bar, int snare, int tom, int kick, float velocity) {
    const double b = BarBeat(bar);
    const int variant = random_.Below(4);
    const double from = b + (variant == 1 ? 2.0 : 3.0);
    Clear(snare, from, b + 4.0);
    if (tom >= 0) Clear(tom, from, b + 4.0);
    const int toms = tom >= 0 ? tom : snare;
    switch (variant) {
        case 0:  // a 16th roll that swells into the next bar
            for (int i = 0; i < 4; ++i)
                Note(snare, b + 3.0 + i * 0.25, 0.25, 60.f, velocity * (0.45f + 0.18f * i));
            break;
        case 1:  // snare then toms rolling down
            for (int i = 0; i < 4; ++i)
                Note(snare, b + 2.0 + i * 0.25, 0.25, 60.f, velocity * (0.5f + 0.1f * i));
            // Pitches step down 67 63 59 55 on a tom, or 62 60 58 56 when the snare stands in.
            for (int i = 0; i < 4; ++i)
                Note(toms, b + 3.0 + i * 0.25, 0.25, static_cast<float>(tom >= 0 ? 67 - 4 * i : 62 - 2 * i),
                     velocity * 0.9f);
            break;
        case 2:  // a syncopated break with the kick
            // The other variants leave the kick's pattern playing underneath; this one writes its
            // own kick step.
            if (kick >= 0) Clear(kick, b + 3.0, b + 4.0);
            Note(snare, b + 3.0, 0.25, 60.f, velocity * 0.9f);
            if (kick >= 0) Note(kick, b + 3.25, 0.25, 60.f, velocity * 0.85f);
            Note(snare, b + 3.5, 0.25, 60.f, velocity * 0.8f);
            Note(snare, b + 3.75, 0.25, 60.f, velocity);
            break;
        default:  // triplets, the last one on a tom
            for (int i = 0; i < 3; ++i)
                Note(i == 2 ? toms : snare, b + 3.0 + i / 3.0, 0.3, i == 2 && tom >= 0 ? 57.f : 60.f,
                     velocity * (0.6f + 0.2f * i));
            break;
    }
}

}  // namespace ts
