/*
 * Composes the three driving songs as data; no audio is made here. Each function sets the song's
 * tempo and effects, adds its tracks, then writes notes section by section through a Composer
 * bound to that song. AddTrack returns the number by which the later calls name a track, so the
 * tracks must exist before notes are written for them. Bars count from 0, and a bar is four beats
 * or sixteen steps. DrumTrack, NoiseRiser and AcidLine hold what the songs share.
 */
#include "assets/audio/race_songs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "assets/audio/composer.h"

namespace ts {

namespace {

// All three songs use this rate, so nothing above 16 kHz can be represented in them.
constexpr int kRate = 32000;

// Wraps a drum recipe in a track with three voices, so a hit can ring on under the next ones.
// Whatever is not a parameter here, such as `choke` or `ducks_others`, the caller sets on the
// returned track before adding it.
Track DrumTrack(const char* name, DrumHit recipe, float gain, float pan = 0.f, float reverb = 0.f) {
    Track t;
    t.name = name;
    t.instrument = recipe;
    t.polyphony = 3;
    t.gain = gain;
    t.pan = pan;
    t.reverb = reverb;
    return t;
}

// A noise sweep that swells for `seconds` while its filter opens five octaves, from 300 to 9600 Hz
// at a tone of 1. The first layer is switched off explicitly because a default SynthPatch starts
// with a saw there. With key_track 0 the pitch of the note does not move the filter. Callers pass
// slightly less than one bar, so a four-beat note peaks just before the next section: 1.8 s
// against a bar of 1.875 s at 128 bpm.
Track NoiseRiser(float gain, float seconds) {
    return {.name = "Riser",
            .instrument = SynthPatch{.layers = {OscLayer{Wave::Off}},
                                     .noise = 1.f,
                                     .cutoff = 300.f,
                                     .resonance = 2.f,
                                     .filter_env = 5.f,
                                     .key_track = 0.f,
                                     .amp = {seconds, 0.1f, 1.f, 0.3f},
                                     .filter = {seconds, 0.1f, 1.f, 0.3f}},
            .polyphony = 1,
            .gain = gain,
            .reverb = 0.4f};
}

// A 303-style line over the progression's roots: tokens are semitones above the root, '-' rests,
// a trailing '!' accents (louder, brighter) and '~' slides into the note.
void AcidLine(Composer& c, int track, int bar, int bars, const Progression& progression,
              std::string_view steps, int low, float tone) {
    // One sixteenth of the pattern. A new step is a rest until a token gives it a note.
    struct Step {
        int offset = 0;
        bool rest = true, accent = false, slide = false;
    };
    std::vector<Step> line;
    size_t pos = 0;
    while (pos < steps.size()) {
        while (pos < steps.size() && steps[pos] == ' ') ++pos;
        // Only trailing spaces were left, so there is no further token.
        if (pos >= steps.size()) break;
        size_t end = steps.find(' ', pos);
        if (end == std::string_view::npos) end = steps.size();
        std::string token(steps.substr(pos, end - pos));
        pos = end;
        Step s;
        // Marks are stripped from the end in either order, so "3!~" and "3~!" both give an
        // accented slide to 3.
        while (!token.empty() && (token.back() == '!' || token.back() == '~')) {
            (token.back() == '!' ? s.accent : s.slide) = true;
            token.pop_back();
        }
        // Only a lone '-' rests; "-5" is a note five semitones below the root.
        if (token != "-") {
            s.rest = false;
            s.offset = std::atoi(token.c_str());
        }
        line.push_back(s);
    }
    // An empty pattern would make the modulo below divide by zero.
    if (line.empty()) return;
    const int total = bars * 16;
    for (int i = 0; i < total; ++i) {
        // The pattern repeats until `bars` are full, whatever its length. One of 16 tokens, as in
        // NitroBoulevard, restarts on each bar line.
        const Step& s = line[static_cast<size_t>(i) % line.size()];
        if (s.rest) continue;
        const Step& next = line[static_cast<size_t>(i + 1) % line.size()];
        // The position counts from the start of this call, not of the song. A caller writing one
        // bar at a time must therefore shift the progression itself.
        const Chord& chord = progression.At(i * 0.25).chord;
        // Folds the chord's root into the octave starting at `low`. Adding 12 before the second
        // modulo handles roots below `low`: with a root of 7 and a low of 36, -29 % 12 is -5,
        // which becomes 7 and gives 43.
        const int root = low + ((chord.root - low) % 12 + 12) % 12;
        // A note that the next one slides from stays held into it.
        const double length = next.slide && !next.rest ? 0.3 : 0.14;
        c.Note(track, Composer::BarBeat(bar) + i * 0.25, length, static_cast<float>(root + s.offset),
               s.accent ? 1.f : 0.7f, tone * (s.accent ? 1.5f : 1.f), s.slide);
    }
}

}  // namespace

// A 128 bpm song in E minor, 34 bars or about 64 seconds long. An intro and a build add parts over
// one progression, a drop follows, a break changes the chords, and two more drops lead to a held
// final chord.
Song RedlineRun() {
    Song song;
    song.name = "Redline Run";
    song.bpm = 128.f;
    song.sample_rate = kRate;
    song.gain = 0.85f;
    song.tail = 3.f;
    song.reverb = {.size = 0.7f, .decay = 2.f, .damping = 5500.f, .predelay = 0.015f};
    // Three quarters of a beat, about 0.35 s here, so the echoes fall on the sixteenth grid. It is
    // computed from the tempo, so bpm must be set first.
    song.delay = {
        .seconds = static_cast<float>(0.75 * song.SecondsPerBeat()), .feedback = 0.35f, .tone = 3500.f};

    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 54.f, 0.28f, 0.6f, 0.75f, 0.35f}, 0.6f);
    // The only track in this song with this flag. The bass, stabs, pad and arp are given a `duck`
    // amount; the lead, the riser and the other drums are not.
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int clap = song.AddTrack(DrumTrack("Clap", {DrumKind::Clap, 0.f, 0.2f, 0.6f}, 0.7f, 0.f, 0.25f));
    const int snare =
        song.AddTrack(DrumTrack("Snare", {DrumKind::Snare, 220.f, 0.18f, 0.7f, 0.4f}, 0.45f, 0.f, 0.2f));
    Track hat_track = DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.035f, 0.8f}, 0.4f, 0.25f);
    hat_track.choke = 1;
    const int hat = song.AddTrack(hat_track);
    Track open_track = DrumTrack("OpenHat", {DrumKind::OpenHat, 0.f, 0.18f, 0.7f}, 0.4f, -0.15f);
    // The same number as the closed hat, which puts both in one choke group.
    open_track.choke = 1;
    const int open_hat = song.AddTrack(open_track);
    const int crash =
        song.AddTrack(DrumTrack("Crash", {DrumKind::Crash, 0.f, 1.8f, 0.6f}, 0.28f, 0.2f, 0.2f));
    const int tom = song.AddTrack(DrumTrack("Tom", {DrumKind::Tom, 110.f, 0.35f}, 0.4f, -0.1f, 0.25f));
    // A plucked bass: the filter opens 2.5 octaves, from 420 to about 2400 Hz at a tone of 1, and
    // falls back within 0.09 s because its envelope sustains at zero. The second saw sits an
    // octave and 8 cents up, for edge.
    const int bass = song.AddTrack(
        {.name = "Bass",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 1.f}, OscLayer{Wave::Saw, 0.6f, 12.f, 8.f}},
                                  .cutoff = 420.f,
                                  .resonance = 1.4f,
                                  .filter_env = 2.5f,
                                  .key_track = 0.2f,
                                  .amp = {0.002f, 0.12f, 0.6f, 0.05f},
                                  .filter = {0.001f, 0.09f, 0.f, 0.05f},
                                  .drive = 0.3f},
         .mono = true,
         .gain = 0.55f,
         .duck = 0.6f});
    // Two saws 20 cents apart widen the chord and a third adds the octave. The amplitude sustains
    // at zero, so a stab dies away even if its note is held.
    const int stab = song.AddTrack({.name = "Stabs",
                                    .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.5f, 0.f, -10.f},
                                                                        OscLayer{Wave::Saw, 0.5f, 0.f, 10.f},
                                                                        OscLayer{Wave::Saw, 0.4f, 12.f}},
                                                             .cutoff = 1200.f,
                                                             .resonance = 0.8f,
                                                             .filter_env = 2.2f,
                                                             .amp = {0.002f, 0.25f, 0.f, 0.12f},
                                                             .filter = {0.001f, 0.18f, 0.f, 0.1f}},
                                    .polyphony = 8,
                                    .gain = 0.6f,
                                    .spread = 0.5f,
                                    .reverb = 0.25f,
                                    .delay = 0.15f,
                                    .duck = 0.5f});
    // Vibrato waits 0.25 s. A two-step note lasts about 0.23 s at this tempo, so only the longer
    // melody notes start to waver.
    const int lead =
        song.AddTrack({.name = "Lead",
                       .instrument = SynthPatch{.layers = {OscLayer{Wave::Square, 0.6f},
                                                           OscLayer{Wave::Saw, 0.5f, 0.f, 7.f},
                                                           OscLayer{Wave::Saw, 0.3f, 12.f, -5.f}},
                                                .cutoff = 2600.f,
                                                .resonance = 1.f,
                                                .filter_env = 1.f,
                                                .amp = {0.005f, 0.3f, 0.8f, 0.2f},
                                                .filter = {0.003f, 0.25f, 0.4f, 0.2f},
                                                .glide = 0.05f,
                                                .vibrato = 0.15f,
                                                .vibrato_rate = 6.f,
                                                .vibrato_delay = 0.25f},
                       .mono = true,
                       .gain = 0.25f,
                       .reverb = 0.25f,
                       .delay = 0.25f});
    const int pad = song.AddTrack({.name = "Pad",
                                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.5f, 0.f, -8.f},
                                                                       OscLayer{Wave::Saw, 0.5f, 0.f, 8.f}},
                                                            .cutoff = 1300.f,
                                                            .resonance = 0.7f,
                                                            .amp = {0.4f, 1.f, 0.85f, 1.f}},
                                   .polyphony = 5,
                                   .gain = 0.27f,
                                   .spread = 0.6f,
                                   .reverb = 0.45f,
                                   .duck = 0.3f});
    const int arp = song.AddTrack(
        {.name = "Arp",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.8f}, OscLayer{Wave::Square, 0.3f, 12.f}},
                                  .cutoff = 900.f,
                                  .resonance = 1.2f,
                                  .filter_env = 2.5f,
                                  .amp = {0.002f, 0.15f, 0.f, 0.08f},
                                  .filter = {0.001f, 0.1f, 0.f, 0.08f}},
         .polyphony = 4,
         .gain = 0.35f,
         .pan = 0.3f,
         .delay = 0.35f,
         .duck = 0.3f});
    const int riser = song.AddTrack(NoiseRiser(0.15f, 1.8f));

    // The Composer writes into `song`, which is why the function can return `song` directly at the
    // end.
    Composer c(song, 0x4ed11e);
    const Progression a = ParseProgression("Em C G D");
    const Progression b = ParseProgression("C D Bm Em");
    const Progression home = ParseProgression("Em");
    // The lengths after the colons are in sixteenths and add up to 64, or four bars: one bar for
    // each chord of `a`. An edit must keep that sum, or the repeat drifts away from the chords.
    const char* drop_one =
        "B5:2 B5:2 E6:2 B5:2 D6:2 B5:2 A5:2 G5:2 G5:2 G5:2 C6:2 G5:2 B5:2 G5:2 E5:4 D5:2 D5:2 G5:2 D5:2 B5:2 "
        "A5:2 G5:2 B5:2 A5:2 A5:2 D6:2 A5:2 F#5:4 A5:4";
    // Also four bars, but written over the chords of `b`. Its second bar, for example, leans on D,
    // A and F#, the notes of D major.
    const char* drop_two =
        "E6:4 D6:2 C6:2 G5:4 C6:4 D6:4 C6:2 A5:2 F#5:4 A5:4 B5:4 A5:2 F#5:2 D5:4 F#5:4 G5:4 F#5:2 E5:2 E5:8";
    // Silent on the first sixteenth of each beat, exactly where the kick plays, so the two low
    // parts interlock.
    const char* gallop = ".RRR.RRR.RRR.RRR";
    // Hits on steps 0, 3, 6, 9, 12 and 14: four groups of three steps, then two of two to come out
    // even with the bar.
    const char* stabs = "x..x..x..x..x.x.";

    // The full beat shared by the three drops. It captures the track numbers and the composer by
    // reference, so it has to be defined after them.
    auto full = [&](int bar, int bars) {
        c.Drums(kick, bar, bars, "X...X...X...X...");
        c.Drums(clap, bar, bars, "....X.......X...");
        c.Drums(hat, bar, bars, "xoxgxoxgxoxgxoxx");
        c.Drums(open_hat, bar, bars, "..x...x...x...x.");
    };

    c.Mark("Intro", 0);
    c.Drums(kick, 0, 4, "X...X...X...X...");
    c.Drums(hat, 0, 4, "x.x.x.x.x.x.x.xx", 0.8f);
    // The bass pattern stays the same through the song while its last argument climbs: 0.5 here,
    // 0.8 in the build, then 1, 1.1 and 1.2 in the drops.
    c.Bass(bass, 0, 4, a, gallop, 28, 0.8f, 0.5f);
    c.Note(riser, Composer::BarBeat(3), 4.0, 60.f, 0.6f);

    c.Mark("Build", 4);
    c.Drums(kick, 4, 4, "X...X...X...X...");
    // Three bars, not four: the clap and open hat drop out in bar 7 and leave room for the snare
    // roll.
    c.Drums(clap, 4, 3, "....X.......X...");
    c.Drums(hat, 4, 4, "xoxgxoxgxoxgxoxx");
    c.Drums(open_hat, 4, 3, "..x...x...x...x.", 0.8f);
    c.Bass(bass, 4, 4, a, gallop, 28, 0.85f, 0.8f);
    c.Arpeggio(arp, 4, 4, a, "0123012301230123", 64, 0.6f, 0.8f);
    // The roll tightens from eighths to sixteenths and ends on four accents, alongside the riser,
    // to lead into the drop at bar 8.
    c.Drums(snare, 7, 1, "x.x.x.x.xxxxXXXX", 0.8f);
    c.Note(riser, Composer::BarBeat(7), 4.0, 60.f, 1.f);

    c.Mark("Drop", 8);
    c.Note(crash, Composer::BarBeat(8), 1.0, 60.f, 1.f);
    full(8, 8);
    c.Bass(bass, 8, 8, a, gallop, 28, 0.9f, 1.f);
    c.Chords(stab, 8, 8, a, stabs, 60, 0.8f);
    // Melody returns the beat where the phrase ended. The four-bar tune from bar 8 ends at bar 12,
    // and the second pass starts there to fill the eight-bar drop.
    double at = c.Melody(lead, Composer::BarBeat(8), drop_one, 0.8f);
    c.Melody(lead, at, drop_one, 0.85f);
    c.Fill(15, snare, tom, kick, 0.9f);

    c.Mark("Break", 16);
    // One chord struck on the first step and held for the rest of each bar.
    c.Chords(pad, 16, 4, b, "x---------------", 57, 0.8f);
    c.Arpeggio(arp, 16, 4, b, "0123432101234321", 64, 0.6f);
    c.Drums(hat, 16, 3, "..x...x...x...x.", 0.7f);
    // The tune of the next drop, first heard here, softly and without the kick.
    c.Melody(lead, Composer::BarBeat(16), drop_two, 0.6f, 0, 0.6f);
    c.Drums(snare, 19, 1, "x...x...x.x.xxxx", 0.8f);
    c.Note(riser, Composer::BarBeat(19), 4.0, 60.f, 1.f);

    c.Mark("Drop", 20);
    c.Note(crash, Composer::BarBeat(20), 1.0, 60.f, 1.f);
    full(20, 8);
    c.Bass(bass, 20, 8, b, gallop, 28, 0.9f, 1.1f);
    c.Chords(stab, 20, 8, b, stabs, 60, 0.8f);
    c.Chords(pad, 20, 8, b, "x---------------", 57, 0.6f);
    at = c.Melody(lead, Composer::BarBeat(20), drop_two, 0.85f);
    c.Melody(lead, at, drop_two, 0.9f);
    c.Fill(27, snare, tom, kick, 0.9f);

    c.Mark("Drop", 28);
    c.Note(crash, Composer::BarBeat(28), 1.0, 60.f, 1.f);
    full(28, 4);
    // Back to the opening chords, and so to the first tune. This drop is four bars long, so the
    // tune plays once.
    c.Bass(bass, 28, 4, a, gallop, 28, 0.9f, 1.2f);
    c.Chords(stab, 28, 4, a, stabs, 60, 0.85f);
    c.Arpeggio(arp, 28, 4, a, "0123012301230123", 64, 0.5f);
    c.Melody(lead, Composer::BarBeat(28), drop_one, 0.9f);

    c.Mark("Ending", 32);
    c.Note(crash, Composer::BarBeat(32), 1.0, 60.f, 1.f);
    c.Note(kick, Composer::BarBeat(32), 1.0, 60.f, 1.f);
    c.Chords(stab, 32, 1, home, "x---------------", 60, 0.9f);
    // 32 steps, so one chord is held over both closing bars.
    c.Chords(pad, 32, 2, home, "x-------------------------------", 57, 0.7f);
    // Note 40 is an E, the root of the closing chord; the lead's 83 is a B, its fifth.
    c.Note(bass, Composer::BarBeat(32), 3.0, 40.f, 0.8f, 0.8f);
    c.Note(lead, Composer::BarBeat(32), 4.0, 83.f, 0.75f);
    c.End(34);
    return song;
}

// A 140 bpm song in G minor, 38 bars or about 65 seconds long, built around the acid bass line.
// The line comes in over a breakbeat and brightens bar by bar, carries two hooks, thins out in a
// breakdown and returns under the last hooks.
Song NitroBoulevard() {
    Song song;
    song.name = "Nitro Boulevard";
    song.bpm = 140.f;
    song.sample_rate = kRate;
    song.gain = 0.84f;
    song.tail = 3.f;
    song.reverb = {.size = 0.6f, .decay = 1.7f, .damping = 6000.f, .predelay = 0.01f};
    song.delay = {
        .seconds = static_cast<float>(0.75 * song.SecondsPerBeat()), .feedback = 0.38f, .tone = 3000.f};

    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 56.f, 0.3f, 0.55f, 0.7f, 0.4f}, 0.58f);
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int snare = song.AddTrack(
        DrumTrack("Snare", {DrumKind::Snare, 230.f, 0.2f, 0.65f, 0.55f, 0.3f}, 0.45f, 0.f, 0.15f));
    const int hat = song.AddTrack(DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.04f, 0.75f}, 0.4f, 0.3f));
    const int shaker = song.AddTrack(DrumTrack("Shaker", {DrumKind::Shaker, 0.f, 0.05f, 0.7f}, 0.28f, -0.3f));
    const int crash =
        song.AddTrack(DrumTrack("Crash", {DrumKind::Crash, 0.f, 1.7f, 0.6f}, 0.28f, -0.2f, 0.2f));
    const int tom = song.AddTrack(DrumTrack("Tom", {DrumKind::Tom, 120.f, 0.3f}, 0.4f, 0.15f, 0.2f));
    // High resonance and a filter opening 2.8 octaves, from 380 to about 2650 Hz at a tone of 1,
    // give the squelch. The track is mono so that overlapping notes can slide into one another.
    // The 0.05 s glide is about half of a sixteenth, so a slide arrives within its step.
    const int acid = song.AddTrack({.name = "Acid",
                                    .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 1.f}},
                                                             .cutoff = 380.f,
                                                             .resonance = 6.f,
                                                             .filter_env = 2.8f,
                                                             .key_track = 0.3f,
                                                             .amp = {0.002f, 0.2f, 0.8f, 0.04f},
                                                             .filter = {0.001f, 0.14f, 0.f, 0.1f},
                                                             .drive = 0.55f,
                                                             .glide = 0.05f},
                                    .mono = true,
                                    .gain = 0.46f,
                                    .delay = 0.1f,
                                    .duck = 0.3f});
    // A plain sine under the acid line, which itself moves in octaves and leaves rests. This part
    // keeps the low end steady.
    const int sub = song.AddTrack({.name = "Sub",
                                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Sine, 1.f}},
                                                            .cutoff = 400.f,
                                                            .amp = {0.005f, 0.3f, 0.9f, 0.08f}},
                                   .mono = true,
                                   .gain = 0.25f,
                                   .duck = 0.5f});
    const int stab = song.AddTrack(
        {.name = "Brass",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.6f}, OscLayer{Wave::Saw, 0.6f, 0.f, 9.f},
                                             OscLayer{Wave::Square, 0.3f, -12.f}},
                                  .cutoff = 900.f,
                                  .resonance = 0.8f,
                                  .filter_env = 2.f,
                                  .amp = {0.01f, 0.3f, 0.6f, 0.15f},
                                  .filter = {0.02f, 0.25f, 0.3f, 0.2f}},
         .polyphony = 8,
         .gain = 0.45f,
         .spread = 0.4f,
         .reverb = 0.2f,
         .duck = 0.4f});
    // The saws are 50 cents apart, much wider than in the other two songs, and a square an octave
    // below gives them body.
    const int lead = song.AddTrack({.name = "Lead",
                                    .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.5f, 0.f, -25.f},
                                                                        OscLayer{Wave::Saw, 0.5f, 0.f, 25.f},
                                                                        OscLayer{Wave::Square, 0.4f, -12.f}},
                                                             .cutoff = 2000.f,
                                                             .resonance = 0.9f,
                                                             .filter_env = 1.f,
                                                             .amp = {0.008f, 0.4f, 0.8f, 0.2f},
                                                             .filter = {0.004f, 0.3f, 0.4f, 0.2f},
                                                             .glide = 0.1f,
                                                             .vibrato = 0.2f,
                                                             .vibrato_rate = 5.5f,
                                                             .vibrato_delay = 0.2f},
                                    .mono = true,
                                    .gain = 0.28f,
                                    .pan = -0.05f,
                                    .reverb = 0.25f,
                                    .delay = 0.25f});
    const int riser = song.AddTrack(NoiseRiser(0.19f, 1.6f));

    Composer c(song, 0x917e0b);
    // Set before any pattern is written. This is the only one of the three songs that sets a
    // swing.
    c.swing = 0.06f;
    const Progression a = ParseProgression("Gm Gm Eb F");
    const Progression b = ParseProgression("Gm Bb Eb D");
    const Progression home = ParseProgression("Gm");
    // Sixteen tokens, one bar. The notes before the four '~' steps are held for 0.3 of a beat,
    // past the 0.25 step, so the slides have a sounding note to leave from.
    const char* acid_line = "0! 0 12~ 0 - 10 0! 3~ 0 12! 0 7~ - 5 3~ 0";
    // Four bars again, 64 sixteenths with the "-:2" rest counted. Many notes last three steps,
    // which pushes the tune across the beat.
    const char* hook_one =
        "G5:3 G5:3 Bb5:2 -:2 A5:2 G5:2 F5:2 G5:3 D5:3 F5:2 G5:8 Eb5:3 G5:3 Bb5:2 C6:4 Bb5:4 A5:3 F5:3 C6:2 "
        "A5:8";
    const char* hook_two =
        "D6:3 C6:3 Bb5:2 G5:4 A5:4 F5:3 Bb5:3 D6:2 C6:8 Bb5:3 G5:3 Eb5:2 G5:4 Bb5:4 A5:3 F#5:3 D5:2 F#5:4 "
        "A5:4";

    // The kick, snare and hat patterns are two bars long, with a busier second bar. Call it with
    // an even number of bars, or the pattern stops halfway.
    auto breakbeat = [&](int bar, int bars) {
        c.Drums(kick, bar, bars, "X.x.......x.x...X.x.......X.....");
        c.Drums(snare, bar, bars, "....X..g.g..X..g....X..g....X.x.");
        c.Drums(hat, bar, bars, "x.x.x.x.x.x.x.x.x.x.x.x.x.x.xoxo");
        c.Drums(shaker, bar, bars, "gogogogogogogogo");
    };

    c.Mark("Intro", 0);
    breakbeat(0, 4);
    c.Fill(3, snare, tom, kick, 0.9f);

    c.Mark("Acid", 4);
    c.Note(crash, Composer::BarBeat(4), 1.0, 60.f, 0.9f);
    breakbeat(4, 8);
    // One call per bar, so that the tone can rise from 0.6 to 1.16 over the section. Each call
    // counts its chords from zero, and Starting(i) moves the progression on to match the bar.
    for (int i = 0; i < 8; ++i) AcidLine(c, acid, 4 + i, 1, a.Starting(i), acid_line, 36, 0.6f + 0.08f * i);
    c.Bass(sub, 4, 8, a, "R-------R-------", 31, 0.8f);
    c.Fill(11, snare, tom, kick, 0.9f);

    c.Mark("Hook", 12);
    c.Note(crash, Composer::BarBeat(12), 1.0, 60.f, 1.f);
    breakbeat(12, 8);
    // One call for all eight bars: the tone is constant here, so AcidLine can walk through the
    // chords by itself.
    AcidLine(c, acid, 12, 8, a, acid_line, 36, 1.1f);
    c.Bass(sub, 12, 8, a, "R-------R-------", 31, 0.8f);
    c.Chords(stab, 12, 8, a, "X.....x...X.....", 60, 0.8f);
    double at = c.Melody(lead, Composer::BarBeat(12), hook_one, 0.85f);
    c.Melody(lead, at, hook_one, 0.9f);
    c.Fill(19, snare, tom, kick, 0.9f);

    c.Mark("Breakdown", 20);
    c.Drums(kick, 20, 4, "X...............");
    c.Drums(hat, 20, 4, "..x...x...x...x.", 0.8f);
    // The same bar-by-bar opening in bigger steps, 0.5, 0.75, 1 and 1.25, so that the line is
    // bright again when the hook returns at 1.2.
    for (int i = 0; i < 4; ++i) AcidLine(c, acid, 20 + i, 1, b.Starting(i), acid_line, 36, 0.5f + 0.25f * i);
    c.Chords(stab, 20, 4, b, "x---------------", 60, 0.55f, 0.6f);
    c.Note(riser, Composer::BarBeat(23), 4.0, 60.f, 1.f);
    c.Drums(snare, 23, 1, "x...x...x.x.xxxx", 0.8f);

    c.Mark("Hook", 24);
    c.Note(crash, Composer::BarBeat(24), 1.0, 60.f, 1.f);
    breakbeat(24, 8);
    AcidLine(c, acid, 24, 8, b, acid_line, 36, 1.2f);
    c.Bass(sub, 24, 8, b, "R-------R-------", 31, 0.8f);
    c.Chords(stab, 24, 8, b, "X.....x...X.....", 60, 0.8f);
    // The second hook belongs to the chords of `b`. Its F# in the last bar is the major third of
    // the D chord that pulls back to G minor.
    at = c.Melody(lead, Composer::BarBeat(24), hook_two, 0.85f);
    c.Melody(lead, at, hook_two, 0.9f);
    c.Fill(31, snare, tom, kick, 0.9f);

    c.Mark("Hook", 32);
    c.Note(crash, Composer::BarBeat(32), 1.0, 60.f, 1.f);
    breakbeat(32, 4);
    AcidLine(c, acid, 32, 4, a, acid_line, 36, 1.3f);
    c.Bass(sub, 32, 4, a, "R-------R-------", 31, 0.8f);
    c.Chords(stab, 32, 4, a, "X.....x...X.....", 60, 0.85f);
    c.Melody(lead, Composer::BarBeat(32), hook_one, 0.9f);

    c.Mark("Ending", 36);
    c.Note(crash, Composer::BarBeat(36), 1.0, 60.f, 1.f);
    c.Note(kick, Composer::BarBeat(36), 1.0, 60.f, 1.f);
    // Held for twelve of the sixteen steps, or three beats, the same length as the sub note below.
    c.Chords(stab, 36, 1, home, "X-----------....", 60, 0.9f);
    c.Note(sub, Composer::BarBeat(36), 3.0, 43.f, 0.8f);
    c.Note(lead, Composer::BarBeat(36), 4.0, 79.f, 0.8f);
    c.End(38);
    return song;
}

// A 174 bpm song in C minor, 48 bars or about 66 seconds long. The chords last two bars each, so
// the harmony moves slowly under quick drums. The first drop has no lead; the tune enters in the
// half-time break and takes over in the second drop.
Song CheckpointRush() {
    Song song;
    song.name = "Checkpoint Rush";
    song.bpm = 174.f;
    song.sample_rate = kRate;
    song.gain = 1.04f;
    song.tail = 3.f;
    song.reverb = {.size = 0.8f, .decay = 2.4f, .damping = 5000.f, .predelay = 0.02f};
    song.delay = {
        .seconds = static_cast<float>(0.75 * song.SecondsPerBeat()), .feedback = 0.4f, .tone = 3500.f};

    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 52.f, 0.3f, 0.55f, 0.7f, 0.3f}, 0.55f);
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int snare = song.AddTrack(
        DrumTrack("Snare", {DrumKind::Snare, 200.f, 0.22f, 0.75f, 0.5f, 0.25f}, 0.36f, 0.f, 0.18f));
    Track hat_track = DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.03f, 0.8f}, 0.45f, 0.3f);
    hat_track.choke = 1;
    const int hat = song.AddTrack(hat_track);
    Track open_track = DrumTrack("OpenHat", {DrumKind::OpenHat, 0.f, 0.25f, 0.7f}, 0.22f, 0.3f);
    open_track.choke = 1;
    const int open_hat = song.AddTrack(open_track);
    const int shaker = song.AddTrack(DrumTrack("Shaker", {DrumKind::Shaker, 0.f, 0.04f, 0.7f}, 0.22f, -0.3f));
    const int crash =
        song.AddTrack(DrumTrack("Crash", {DrumKind::Crash, 0.f, 2.f, 0.6f}, 0.28f, -0.2f, 0.2f));
    const int tom = song.AddTrack(DrumTrack("Tom", {DrumKind::Tom, 130.f, 0.3f}, 0.4f, 0.1f, 0.25f));
    // The movement comes from detuning, not from a filter sweep: no filter_env is set. Two saws 28
    // cents apart beat about once a second on the low C, and the sine keeps the bottom steady
    // between them.
    const int reese =
        song.AddTrack({.name = "Reese",
                       .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.7f, 0.f, -14.f},
                                                           OscLayer{Wave::Saw, 0.7f, 0.f, 14.f},
                                                           OscLayer{Wave::Sine, 0.8f}},
                                                .cutoff = 380.f,
                                                .resonance = 1.2f,
                                                .key_track = 0.2f,
                                                .amp = {0.01f, 0.3f, 0.9f, 0.12f},
                                                .drive = 0.45f,
                                                .glide = 0.06f},
                       .mono = true,
                       .gain = 0.38f,
                       .duck = 0.4f});
    const int pad = song.AddTrack({.name = "Pad",
                                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.5f, 0.f, -8.f},
                                                                       OscLayer{Wave::Saw, 0.5f, 0.f, 8.f},
                                                                       OscLayer{Wave::Triangle, 0.4f, 12.f}},
                                                            .cutoff = 1600.f,
                                                            .resonance = 0.7f,
                                                            .amp = {0.6f, 2.f, 0.85f, 1.6f}},
                                   .polyphony = 5,
                                   .gain = 0.11f,
                                   .spread = 0.6f,
                                   .reverb = 0.5f,
                                   .duck = 0.5f});
    // The only FM sound in these songs. Its brightness falls within 0.4 s while the note fades
    // over 1.2 s, so a strike starts bright and ends nearly pure.
    const int bells = song.AddTrack({.name = "Bells",
                                     .instrument = FmPatch{.ratio = 2.f,
                                                           .index = 1.4f,
                                                           .index_decay = 0.4f,
                                                           .sustain_index = 0.2f,
                                                           .amp = {0.001f, 1.2f, 0.f, 0.5f}},
                                     .polyphony = 6,
                                     .gain = 0.22f,
                                     .pan = -0.2f,
                                     .reverb = 0.3f,
                                     .delay = 0.35f});
    const int lead = song.AddTrack(
        {.name = "Lead",
         .instrument =
             SynthPatch{.layers = {OscLayer{Wave::Saw, 0.6f}, OscLayer{Wave::Square, 0.4f, 0.f, 6.f}},
                        .cutoff = 2400.f,
                        .resonance = 0.9f,
                        .filter_env = 0.8f,
                        .amp = {0.006f, 0.3f, 0.8f, 0.25f},
                        .filter = {0.003f, 0.3f, 0.4f, 0.2f},
                        .glide = 0.05f,
                        .vibrato = 0.18f,
                        .vibrato_rate = 6.f,
                        .vibrato_delay = 0.2f},
         .mono = true,
         .gain = 0.28f,
         .pan = 0.1f,
         .reverb = 0.3f,
         .delay = 0.25f});
    const int riser = song.AddTrack(NoiseRiser(0.17f, 1.3f));

    Composer c(song, 0xc0ffee);
    // One entry per bar, so each chord is written twice to last two bars. The 32-step pad pattern
    // below depends on this: it strikes once for each pair.
    const Progression a = ParseProgression("Cm9 Cm9 Abmaj7 Abmaj7 Ebmaj7 Ebmaj7 Bb6 Bb6");
    const Progression b = ParseProgression("Fm9 Fm9 Abmaj7 Abmaj7 Ebmaj7 Ebmaj7 G7sus4 G7");
    const Progression home = ParseProgression("Cm9");
    const char* bell_arp = "0.2.3.4.2.3.1.2.";
    // Two bars, the length of one chord: the root for a full bar, the root again for half a bar,
    // then two quarter notes.
    const char* reese_line = "R---------------r-------5---A---";
    // Eight bars, to match `b`. It ends on a B held for a whole bar, the third of G7, which leads
    // back to C minor at the drop.
    const char* break_melody =
        "C6:8 Ab5:4 G5:4 F5:12 G5:4 Eb5:8 G5:4 C6:4 Bb5:16 G5:8 Bb5:4 D6:4 Eb6:12 D6:4 C6:8 D6:4 C6:4 B5:16";
    // Eight bars, one full pass through `a`.
    const char* drop_melody =
        "G5:3 Bb5:3 C6:2 Eb6:4 D6:4 C6:3 Bb5:3 G5:2 Bb5:8 Ab5:3 C6:3 Eb6:2 G6:4 F6:4 Eb6:3 C6:3 Ab5:2 G5:8 "
        "G5:3 Bb5:3 D6:2 G6:4 F6:4 Eb6:3 D6:3 Bb5:2 G5:8 F5:3 G5:3 Bb5:2 D6:4 C6:4 Bb5:8 G5:8";

    // The kick pattern is two bars long, so the bar counts passed in must be even; the calls below
    // use 16 and 12.
    auto two_step = [&](int bar, int bars) {
        c.Drums(kick, bar, bars, "X.........X.....X.........x..x..");
        c.Drums(snare, bar, bars, "....X..g.g..X..g");
        c.Drums(hat, bar, bars, "x.o.x.o.X.o.x.o.");
        c.Drums(shaker, bar, bars, "gogogogogogogogo");
    };

    c.Mark("Intro", 0);
    c.Chords(pad, 0, 8, a, "x-------------------------------", 55, 0.75f, 0.7f);
    // Written one bar at a time so that the level can rise from 0.5 to 0.78 across the intro.
    // Starting(i) keeps each bar on its own chord.
    for (int i = 0; i < 8; ++i) c.Arpeggio(bells, i, 1, a.Starting(i), bell_arp, 72, 0.5f + 0.04f * i);
    c.Drums(hat, 4, 4, "x.o.x.o.X.o.x.o.", 0.7f);
    c.Drums(shaker, 4, 4, "gogogogogogogogo");
    c.Note(riser, Composer::BarBeat(7), 4.0, 60.f, 1.f);
    c.Drums(snare, 7, 1, "x.x.x.x.xxxxXXXX", 0.75f);

    c.Mark("Drop", 8);
    for (int bar : {8, 16}) c.Note(crash, Composer::BarBeat(bar), 1.0, 60.f, 1.f);
    two_step(8, 16);
    c.Drums(open_hat, 8, 16, "..............x.", 0.8f);
    c.Bass(reese, 8, 16, a, reese_line, 36, 0.9f);
    c.Chords(pad, 8, 16, a, "x-------------------------------", 55, 0.7f);
    c.Arpeggio(bells, 8, 16, a, bell_arp, 72, 0.55f);
    // Bars 15 and 23 end the two eight-bar halves of this drop; the first fill leads into the
    // crash at bar 16.
    c.Fill(15, snare, tom, kick, 0.9f);
    c.Fill(23, snare, tom, kick, 0.95f);

    c.Mark("Break", 24);
    c.Drums(kick, 24, 8, "X...............");
    // One backbeat in the middle of the bar, where the drop has two, makes the same tempo feel
    // half as fast.
    c.Drums(snare, 24, 8, "........X.......", 0.8f);
    c.Drums(hat, 24, 8, "x...x...x...x...", 0.6f);
    c.Chords(pad, 24, 8, b, "x-------------------------------", 55, 0.8f);
    c.Bass(reese, 24, 8, b, "R-------------------------------", 36, 0.7f, 0.7f);
    c.Melody(lead, Composer::BarBeat(24), break_melody, 0.75f);
    c.Note(riser, Composer::BarBeat(31), 4.0, 60.f, 1.f);
    c.Drums(snare, 31, 1, "x.x.x.x.xxxxXXXX", 0.8f);

    c.Mark("Drop", 32);
    for (int bar : {32, 40}) c.Note(crash, Composer::BarBeat(bar), 1.0, 60.f, 1.f);
    // Twelve bars: one pass through the eight chords, then the first four again.
    two_step(32, 12);
    c.Drums(open_hat, 32, 12, "..............x.", 0.8f);
    c.Bass(reese, 32, 12, a, reese_line, 36, 0.9f, 1.2f);
    c.Chords(pad, 32, 12, a, "x-------------------------------", 55, 0.7f);
    c.Arpeggio(bells, 32, 12, a, bell_arp, 72, 0.45f);
    const double at = c.Melody(lead, Composer::BarBeat(32), drop_melody, 0.85f);
    // Only the first two bars of the tune, starting at bar 40 where the full pass ended. The lead
    // then rests in bars 42 and 43, before the ending.
    c.Melody(lead, at, "G5:3 Bb5:3 C6:2 Eb6:4 D6:4 C6:3 Bb5:3 G5:2 Bb5:8", 0.85f);
    c.Fill(39, snare, tom, kick, 0.9f);
    c.Fill(43, snare, tom, kick, 0.95f);

    c.Mark("Ending", 44);
    c.Note(crash, Composer::BarBeat(44), 1.0, 60.f, 1.f);
    c.Note(kick, Composer::BarBeat(44), 1.0, 60.f, 1.f);
    c.Chords(pad, 44, 4, home, "x---------------------------------------------------------------", 55, 0.75f);
    c.Arpeggio(bells, 44, 2, home, bell_arp, 72, 0.45f);
    // 36 is a low C and the lead's 84 is the C four octaves above it, so both outer voices close
    // on the home note.
    c.Note(reese, Composer::BarBeat(44), 4.0, 36.f, 0.8f, 0.8f);
    c.Note(lead, Composer::BarBeat(44), 6.0, 84.f, 0.7f);
    // The last chord begins at bar 44, so these four bars are left for it to ring.
    c.End(48);
    return song;
}

}  // namespace ts
