/*
 * Reads chord symbols, note names and whole progressions, and finds the chord that sounds at a
 * given beat. ParseProgression cuts text into bars and their parts and hands each part to
 * ParseChord, which takes the root and bass from PitchClass and looks up the rest as a quality.
 * The lookups by beat treat the resulting spans as an endless loop and rely on them being sorted
 * by start.
 */
#include "assets/audio/chord.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace ts {

namespace {

// Returns the pitch class and how many characters it took, so callers can go on from there.
// Capital A to G with at most one accidental; "Cb" wraps from -1 to 11.
std::optional<std::pair<int, size_t>> PitchClass(std::string_view text) {
    if (text.empty()) return std::nullopt;
    constexpr std::array<int, 7> kNatural = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pc = kNatural[static_cast<size_t>(letter - 'A')];
    size_t used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    return std::make_pair((pc + 12) % 12, used);
}

struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

// Suffixes must match exactly, and the empty one is the major triad. Intervals past 12 lie in the
// next octave (14 is the ninth). Some voicings omit a tone: "11" has no third, "13" no fifth.
const std::vector<Quality>& Qualities() {
    static const std::vector<Quality> table = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"5", {0, 7, 12}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"mMaj7", {0, 3, 7, 11}},
        {"9", {0, 4, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"11", {0, 7, 10, 14, 17}},
        {"m11", {0, 3, 7, 10, 14, 17}},
        {"13", {0, 4, 10, 14, 21}},
        {"7b9", {0, 4, 7, 10, 13}},
        {"7#9", {0, 4, 7, 10, 15}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"6/9", {0, 4, 7, 9, 14}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},
    };
    return table;
}

bool Has(const Chord& chord, int interval) {
    return std::find(chord.intervals.begin(), chord.intervals.end(), interval) != chord.intervals.end();
}

}  // namespace

// Intervals are compared as written, not folded into one octave, so the 15 in "7#9" does not count
// as a minor third. A chord without a match, such as "5", gets 4.
int Chord::Third() const {
    if (Has(*this, 3)) return 3;
    if (Has(*this, 4)) return 4;
    if (Has(*this, 5)) return 5;
    return 4;
}

int Chord::Fifth() const {
    if (Has(*this, 7)) return 7;
    if (Has(*this, 6)) return 6;
    if (Has(*this, 8)) return 8;
    return 7;
}

int Chord::Seventh() const {
    return Has(*this, 11) ? 11 : 10;
}

// "Am7/G" gives root 9, then bass 7 from the text after the slash, and "m7" is left to look up.
std::optional<Chord> ParseChord(std::string_view symbol) {
    auto root = PitchClass(symbol);
    if (!root) return std::nullopt;
    std::string_view rest = symbol.substr(root->second);
    std::optional<int> bass;
    // "6/9" is a quality, not a slash chord.
    if (size_t slash = rest.rfind('/'); slash != std::string_view::npos && rest != "6/9") {
        auto b = PitchClass(rest.substr(slash + 1));
        // The bass must use up all the text after the slash, so "C/Em" is refused.
        if (!b || b->second != rest.size() - slash - 1) return std::nullopt;
        bass = b->first;
        rest = rest.substr(0, slash);
    }
    for (const Quality& q : Qualities())
        if (q.suffix == rest) {
            Chord chord;
            chord.root = root->first;
            chord.bass = bass.value_or(root->first);
            chord.intervals = q.intervals;
            return chord;
        }
    return std::nullopt;
}

// The octave is a single digit with an optional minus: "F#3" is 12 * 4 + 6 = 54, "C-1" is 0.
std::optional<int> ParseNote(std::string_view name) {
    auto pc = PitchClass(name);
    if (!pc) return std::nullopt;
    std::string_view octave = name.substr(pc->second);
    if (octave.empty()) return std::nullopt;
    bool negative = octave[0] == '-';
    if (negative) octave.remove_prefix(1);
    if (octave.empty() || octave.size() > 1 || octave[0] < '0' || octave[0] > '9') return std::nullopt;
    const int number = (negative ? -1 : 1) * (octave[0] - '0');
    // The spelling decides the octave: "Cb4" is B3, "B#3" is C4.
    const int natural = name[0] == 'C' && pc->second == 2 && name[1] == 'b'   ? -12
                        : name[0] == 'B' && pc->second == 2 && name[1] == '#' ? 12
                                                                              : 0;
    // "Cb4" is 60 + 11 - 12 = 59, since its pitch class has already wrapped to 11.
    return 12 * (number + 1) + pc->first + natural;
}

const ChordSpan& Progression::At(double beat) const {
    assert(!chords.empty());
    // Floor rather than truncation, so negative beats wrap too: in 16 beats, 18 becomes 2 and -1
    // becomes 15.
    const double local = beats > 0 ? beat - std::floor(beat / beats) * beats : 0.0;
    // The first span ending after `local` wins, so a gap left by a skipped chord belongs to the
    // next span. The small tolerance moves a beat that rounding left just short of a boundary into
    // the next span.
    for (const ChordSpan& span : chords)
        if (local < span.start + span.length - 1e-6) return span;
    return chords.back();
}

const ChordSpan& Progression::After(double beat) const {
    const ChordSpan& now = At(beat);
    // Start of the current repeat, plus the end of the present span, plus a nudge past the
    // boundary. Beat 18 of 16 with a 4-beat first span asks for 20.001, the second span. Needs
    // `beats` above zero.
    return At(beat - (beat - std::floor(beat / beats) * beats) + now.start + now.length + 1e-3);
}

Progression Progression::Starting(int bar) const {
    Progression rotated;
    rotated.beats = beats;
    if (beats <= 0.0) return rotated;
    const double shift = std::fmod(4.0 * bar, beats);
    for (const ChordSpan& span : chords) {
        ChordSpan moved = span;
        // Adding `beats` keeps the value from going negative: begun from bar 1 of 16 beats, a span
        // at 0 moves to 12 and one at 4 to 0.
        moved.start = std::fmod(span.start - shift + beats, beats);
        rotated.chords.push_back(moved);
    }
    // Rotation leaves the wrapped spans out of order, and At searches from the front.
    std::sort(rotated.chords.begin(), rotated.chords.end(),
              [](const ChordSpan& x, const ChordSpan& y) { return x.start < y.start; });
    return rotated;
}

Progression ParseProgression(std::string_view text) {
    Progression progression;
    double bar = 0.0;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        std::vector<std::string_view> parts;
        // Running up to and including the size makes a trailing comma yield an empty part, which
        // is then reported as a bad chord.
        for (size_t p = 0; p <= token.size();) {
            size_t comma = token.find(',', p);
            if (comma == std::string_view::npos) comma = token.size();
            parts.push_back(token.substr(p, comma - p));
            p = comma + 1;
        }
        // Shares count every part, so a skipped chord leaves its beats empty and the others keep
        // their places.
        const double share = 4.0 / static_cast<double>(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            auto chord = ParseChord(parts[i]);
            assert(chord && "unknown chord symbol in a song");
            if (!chord) {
                Log::Error(Str("Progression: '", parts[i], "' is not a chord symbol; skipped"));
                continue;
            }
            progression.chords.push_back({bar + share * static_cast<double>(i), share, *chord});
        }
        bar += 4.0;
    }
    progression.beats = bar;
    return progression;
}

}  // namespace ts
