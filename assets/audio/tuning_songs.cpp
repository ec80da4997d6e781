/*
 * Builds three complete songs as data: each function sets a Song's tempo, levels and effects, adds
 * its tracks, writes the notes through a Composer and returns the result. AddTrack gives back a
 * number for a track, and the Composer calls use it to say who plays. Patterns are placed by bar,
 * counted from zero, while single notes and melodies are placed in beats, with BarBeat converting.
 * Tempo has to be set before the delay, and tracks added before the notes that name them. Sections
 * are laid end to end by hand, so lengthening one means renumbering those after it.
 */
#include "assets/audio/tuning_songs.h"

#include "assets/audio/composer.h"

namespace ts {

namespace {

// Lower than the 44100 of kSoundRate, so the songs hold nothing above 16000 Hz, and whatever plays
// them must go by song.sample_rate rather than that constant.
constexpr int kRate = 32000;

// Wraps a drum recipe in a Track with the settings the kits share. Callers pass the recipe as a
// braced list, which is filled by position: {DrumKind::Rim} gives only the kind and leaves the
// rest at their defaults. Reverb comes after pan, so a centred drum with reverb has to spell out
// 0.f for the pan.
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

}  // namespace

// A slow, swung tune of 26 bars: intro at bar 0, groove at 2, melody at 10, reprise at 18 and
// outro at 22. Each section starts on the bar where the one before it stops.
Song MidnightGarage() {
    Song song;
    song.name = "Midnight Garage";
    song.bpm = 82.f;
    song.sample_rate = kRate;
    song.gain = 1.1f;
    song.tail = 3.5f;
    song.lowpass = 9500.f;
    song.reverb = {.size = 0.5f, .decay = 1.9f, .damping = 4500.f, .predelay = 0.015f};
    // Needs song.bpm, set above. Three quarters of a beat is three steps of a sixteen-step bar, so
    // echoes land on the grid: at 82 bpm a beat is about 0.732 seconds and the delay about 0.549.
    // The cast is required, since a braced initializer won't narrow a double to a float.
    song.delay = {
        .seconds = static_cast<float>(0.75 * song.SecondsPerBeat()), .feedback = 0.35f, .tone = 2500.f};

    // Fields left out keep the defaults of their own types, and the named ones must stay in
    // declaration order or this won't compile. Ten voices are enough for two five-note chords,
    // such as Gm9 and the one after it, to sound together.
    Track keys{.name = "Keys",
               .instrument = FmPatch{.ratio = 1.f,
                                     .index = 1.6f,
                                     .index_decay = 1.f,
                                     .sustain_index = 0.35f,
                                     .tine_ratio = 14.f,
                                     .tine_index = 0.9f,
                                     .tine_decay = 0.025f,
                                     .velocity_bite = 0.7f,
                                     .amp = {0.002f, 3.f, 0.f, 0.5f},
                                     .tremolo = 0.18f,
                                     .tremolo_rate = 3.2f,
                                     .wobble = 9.f},
               .polyphony = 10,
               .gain = 0.4f,
               .spread = 0.3f,
               .reverb = 0.28f,
               .lowpass = 5500.f};
    const int k = song.AddTrack(keys);
    const int bass = song.AddTrack(
        {.name = "Bass",
         .instrument =
             SynthPatch{.layers = {OscLayer{Wave::Sine, 1.f}, OscLayer{Wave::Triangle, 0.35f, 12.f}},
                        .cutoff = 900.f,
                        .resonance = 0.7f,
                        .key_track = 0.3f,
                        .amp = {0.006f, 0.6f, 0.65f, 0.12f},
                        .drive = 0.25f,
                        .glide = 0.05f},
         .mono = true,
         .gain = 0.45f});
    // DrumTrack has no parameter for ducking, so the kick is held in a local, flagged and only
    // then added. The flag belongs with the duck amount set on the pad below.
    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 47.f, 0.5f, 0.3f, 0.35f, 0.15f}, 0.55f);
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int snare =
        song.AddTrack(DrumTrack("Snare", {DrumKind::Snare, 195.f, 0.2f, 0.35f, 0.6f}, 0.9f, 0.05f, 0.12f));
    // Both hats get choke 1, which is what ties the closed and open sounds together as on a real
    // pair of cymbals. The numbers must match, as nothing else links the two tracks.
    Track hat_track = DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.03f, 0.3f}, 0.4f, 0.25f);
    hat_track.choke = 1;
    const int hat = song.AddTrack(hat_track);
    Track open_track = DrumTrack("OpenHat", {DrumKind::OpenHat, 0.f, 0.22f, 0.3f}, 0.25f, 0.25f);
    open_track.choke = 1;
    const int open_hat = song.AddTrack(open_track);
    const int rim = song.AddTrack(DrumTrack("Rim", {DrumKind::Rim}, 0.3f, -0.2f, 0.1f));
    const int crackle =
        song.AddTrack({.name = "Vinyl",
                       .instrument = CracklePatch{.hiss = 0.05f, .pops = 10.f, .tone = 3000.f},
                       .polyphony = 1,
                       .gain = 0.6f});
    const int lead = song.AddTrack(
        {.name = "Lead",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Triangle, 1.f}, OscLayer{Wave::Sine, 0.5f, 12.f}},
                                  .cutoff = 3000.f,
                                  .resonance = 0.6f,
                                  .amp = {0.03f, 0.4f, 0.75f, 0.35f},
                                  .glide = 0.07f,
                                  .vibrato = 0.18f,
                                  .vibrato_rate = 5.2f,
                                  .vibrato_delay = 0.3f},
         .mono = true,
         .gain = 0.26f,
         .pan = 0.1f,
         .reverb = 0.3f,
         .delay = 0.22f,
         .lowpass = 5000.f});
    // The two saws differ only in the sign of their last value, -7 and 7, so the detuning is even
    // on both sides of the note. Change them together, or the pad drifts sharp or flat against the
    // keys.
    const int pad = song.AddTrack({.name = "Pad",
                                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.6f, 0.f, -7.f},
                                                                       OscLayer{Wave::Saw, 0.6f, 0.f, 7.f}},
                                                            .cutoff = 800.f,
                                                            .resonance = 0.6f,
                                                            .key_track = 0.4f,
                                                            .amp = {0.8f, 1.f, 0.85f, 1.5f}},
                                   .polyphony = 5,
                                   .gain = 0.18f,
                                   .spread = 0.5f,
                                   .reverb = 0.4f,
                                   .duck = 0.35f});

    Composer c(song, 0x6a7a11);
    // Swing and looseness are set ahead of the first note, so all the calls below work with the
    // same values.
    c.swing = 0.2f;
    c.looseness = 0.006f;
    const Progression a = ParseProgression("Gm9 C13 Fmaj9 D7b9");
    // A space moves to the next bar and a comma splits one, so this is four bars with Gm9 and C13
    // sharing the last. The first lead phrase follows that split: its fourth bar has D5 and Bb4
    // over Gm9, then C5, D5 and E5 over C13.
    const Progression b = ParseProgression("Bbmaj9 A7#9 Dm9 Gm9,C13");
    const Progression home = ParseProgression("Fmaj9");

    // Lays the drum pattern shared by three sections. The kick string has 32 steps and the others
    // 16, so the kick takes two bars to come round; give this an even number of bars or its second
    // half is cut off. The open hat is optional and is used only in the reprise.
    auto beat = [&](int bar, int bars, bool open) {
        c.Drums(kick, bar, bars, "X......x..X.....X......x..X...x.");
        c.Drums(snare, bar, bars, "....X....g..X..g");
        c.Drums(hat, bar, bars, "x.xgx.xox.xgx.xo");
        if (open) c.Drums(open_hat, bar, bars, "..............x.", 0.9f);
    };

    // One held note carries the crackle under the song, so a single voice is enough. As it starts
    // at beat 0, its length is also its end point: two beats into bar 25, the last bar before
    // End(26). It does not follow the sections, so change it if the song's length changes.
    c.Note(crackle, 0.0, Composer::BarBeat(25) + 2.0, 60.f, 1.f);

    c.Mark("Intro", 0);
    // Two bars reach only the first two chords, Gm9 and C13. The groove then starts the
    // progression again from Gm9.
    c.Chords(k, 0, 2, a, "x---------------", 55, 0.55f);
    c.Drums(rim, 1, 1, "....o.......o..o");

    c.Mark("Groove", 2);
    c.Chords(k, 2, 8, a, "x-------..o-----", 55, 0.7f);
    c.Bass(bass, 2, 8, a, "R-----.r..5-..A-", 36, 0.85f);
    beat(2, 8, false);
    // Bar 9 is the last of the groove, which covers bars 2 to 9, so the fill leads into the
    // melody. The -1 stands where a track number would go, for a part this kit has no drum for.
    c.Fill(9, snare, -1, kick, 0.8f);

    c.Mark("Melody", 10);
    c.Chords(k, 10, 8, b, "x---------------", 55, 0.5f);
    c.Chords(pad, 10, 8, b, "x---------------", 53, 0.7f, 1.f, 3);
    c.Bass(bass, 10, 8, b, "R-------..r---.A", 36, 0.85f);
    beat(10, 8, false);
    double at = Composer::BarBeat(10);
    // Durations are in steps, sixteen to the bar. This phrase adds up to 64, or four bars, and
    // Melody returns the beat where it ended, which is where the second phrase begins. Lengthening
    // a note here therefore pushes the whole second phrase late against the chords. That phrase
    // also totals 64, counting the -:4 that closes it.
    at = c.Melody(lead, at,
                  "D5:2 F5:2 A5:4 G5:2 F5:2 D5:4 C#5:6 E5:2 G5:4 F5:2 E5:2 F5:3 E5:1 D5:4 A4:4 C5:4 "
                  "D5:4 Bb4:4 C5:2 D5:2 E5:4",
                  0.8f);
    c.Melody(lead, at,
             "D5:2 F5:2 A5:4 G5:2 F5:2 D5:4 C#5:4 E5:4 A5:6 G5:2 F5:2 G5:2 A5:4 C6:4 A5:4 G5:6 F5:2 E5:4 -:4",
             0.8f);
    c.Fill(17, snare, -1, kick, 0.85f);

    c.Mark("Reprise", 18);
    c.Chords(k, 18, 4, a, "x-------..o-----", 55, 0.7f);
    c.Bass(bass, 18, 4, a, "R-----.r..5-..A-", 36, 0.85f);
    beat(18, 4, true);
    // Written to fit the chords of `a`, one bar each, so it can't be moved to other bars freely.
    // The last bar shows it: F#5, Eb5, D5 and C5 are the third, flat ninth, root and seventh of
    // D7b9.
    c.Melody(lead, Composer::BarBeat(18),
             "Bb5:3 A5:1 F5:4 D5:4 F5:4 E5:6 D5:2 C5:4 A4:4 A4:2 C5:2 E5:4 G5:4 F5:4 F#5:6 Eb5:2 D5:4 C5:4",
             0.75f);

    // The first two bars play Gm9 and C13 and stop there, so that Fmaj9 in bar 24 arrives as the
    // resolution. The final chord patterns are 32 steps long, one attack held over both closing
    // bars.
    c.Mark("Outro", 22);
    c.Chords(k, 22, 2, a, "x-------..o-----", 55, 0.6f);
    c.Bass(bass, 22, 2, a, "R-------..5---A-", 36, 0.8f);
    c.Drums(kick, 22, 2, "X.........X.....", 0.7f);
    c.Drums(rim, 22, 2, "....o.......o...");
    c.Chords(k, 24, 2, home, "x-------------------------------", 55, 0.65f, 1.f, 5);
    c.Chords(pad, 24, 2, home, "x-------------------------------", 53, 0.6f, 1.f, 3);
    c.Bass(bass, 24, 2, home, "R-------------------------------", 36, 0.8f);
    // MIDI note 76 is E5, the major seventh of Fmaj9. It enters half a beat after the chord and is
    // held for five beats, past the end of bar 24.
    c.Note(lead, Composer::BarBeat(24) + 0.5, 5.0, 76.f, 0.6f);
    c.End(26);
    return song;
}

// A straight-time tune of 30 bars with a kick on each beat in the verse and choruses. Swing and
// looseness are left at the Composer's defaults, unlike in the other two songs. The label "Chorus"
// is marked twice, so section names can't serve as unique keys.
Song ChromeSunset() {
    Song song;
    song.name = "Chrome Sunset";
    song.bpm = 96.f;
    song.sample_rate = kRate;
    song.gain = 1.1f;
    song.tail = 3.5f;
    song.reverb = {.size = 0.85f, .decay = 2.8f, .damping = 5000.f, .predelay = 0.02f};
    song.delay = {
        .seconds = static_cast<float>(0.75 * song.SecondsPerBeat()), .feedback = 0.42f, .tone = 3000.f};

    // Works with the duck amounts given to the bass, pad and arp below. The pad's 0.55 is the
    // largest, so it gives way the most on each kick.
    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 52.f, 0.32f, 0.5f, 0.65f, 0.2f}, 0.55f);
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int snare =
        song.AddTrack(DrumTrack("Snare", {DrumKind::Snare, 205.f, 0.26f, 0.6f, 0.45f}, 0.8f, 0.f, 0.5f));
    const int clap =
        song.AddTrack(DrumTrack("Clap", {DrumKind::Clap, 0.f, 0.25f, 0.5f}, 0.45f, -0.05f, 0.35f));
    const int hat = song.AddTrack(DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.04f, 0.65f}, 0.4f, 0.3f));
    const int tom = song.AddTrack(DrumTrack("Tom", {DrumKind::Tom, 100.f, 0.45f}, 0.4f, 0.1f, 0.35f));
    const int crash =
        song.AddTrack(DrumTrack("Crash", {DrumKind::Crash, 0.f, 2.f, 0.5f}, 0.28f, -0.2f, 0.2f));
    const int bass = song.AddTrack(
        {.name = "Bass",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 1.f}, OscLayer{Wave::Square, 0.5f, -12.f}},
                                  .cutoff = 350.f,
                                  .resonance = 1.1f,
                                  .filter_env = 2.2f,
                                  .key_track = 0.3f,
                                  .amp = {0.003f, 0.2f, 0.75f, 0.08f},
                                  .filter = {0.002f, 0.16f, 0.f, 0.1f}},
         .mono = true,
         .gain = 0.36f,
         .duck = 0.45f});
    const int pad = song.AddTrack({.name = "Pad",
                                   .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.5f, 0.f, -9.f},
                                                                       OscLayer{Wave::Saw, 0.5f, 0.f, 9.f},
                                                                       OscLayer{Wave::Saw, 0.3f, 12.f, 3.f}},
                                                            .cutoff = 1500.f,
                                                            .resonance = 0.7f,
                                                            .key_track = 0.3f,
                                                            .amp = {0.35f, 1.5f, 0.85f, 1.2f}},
                                   .polyphony = 5,
                                   .gain = 0.14f,
                                   .spread = 0.55f,
                                   .reverb = 0.35f,
                                   .duck = 0.55f});
    const int arp = song.AddTrack(
        {.name = "Arp",
         .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.7f}, OscLayer{Wave::Pulse, 0.5f, 12.f}},
                                  .pulse_width = 0.25f,
                                  .cutoff = 700.f,
                                  .resonance = 1.3f,
                                  .filter_env = 3.f,
                                  .key_track = 0.4f,
                                  .amp = {0.002f, 0.22f, 0.f, 0.1f},
                                  .filter = {0.001f, 0.12f, 0.f, 0.1f}},
         .polyphony = 4,
         .gain = 0.23f,
         .pan = -0.25f,
         .reverb = 0.2f,
         .delay = 0.4f,
         .duck = 0.35f});
    const int lead = song.AddTrack({.name = "Lead",
                                    .instrument = SynthPatch{.layers = {OscLayer{Wave::Saw, 0.6f, 0.f, -6.f},
                                                                        OscLayer{Wave::Saw, 0.6f, 0.f, 6.f},
                                                                        OscLayer{Wave::Square, 0.3f, -12.f}},
                                                             .cutoff = 1800.f,
                                                             .resonance = 0.9f,
                                                             .filter_env = 1.2f,
                                                             .amp = {0.01f, 0.5f, 0.8f, 0.35f},
                                                             .filter = {0.005f, 0.4f, 0.3f, 0.3f},
                                                             .glide = 0.08f,
                                                             .vibrato = 0.22f,
                                                             .vibrato_rate = 5.5f,
                                                             .vibrato_delay = 0.35f},
                                    .mono = true,
                                    .gain = 0.24f,
                                    .pan = 0.1f,
                                    .reverb = 0.3f,
                                    .delay = 0.3f});
    // The oscillator is off and the noise is full, so this voice has no pitch, and with key_track
    // at 0 the note number doesn't move the filter either. Its envelopes take 2.3 and 2.4 seconds
    // to rise, and the notes last four beats, 2.5 seconds at 96 bpm, so the sweep peaks just as
    // the next section's crash lands. Above 100 bpm four beats would be shorter than the filter's
    // rise.
    const int riser = song.AddTrack({.name = "Riser",
                                     .instrument = SynthPatch{.layers = {OscLayer{Wave::Off}},
                                                              .noise = 1.f,
                                                              .cutoff = 300.f,
                                                              .resonance = 2.f,
                                                              .filter_env = 5.f,
                                                              .key_track = 0.f,
                                                              .amp = {2.3f, 0.1f, 1.f, 0.3f},
                                                              .filter = {2.4f, 0.1f, 1.f, 0.3f}},
                                     .polyphony = 1,
                                     .gain = 0.17f,
                                     .reverb = 0.4f});

    Composer c(song, 0xc47043);
    const Progression a = ParseProgression("Am Fmaj7 C G");
    // The last bar is split between Gsus4 and G. The first chorus melody is built on it: C6 is
    // held for eight steps as the suspended fourth, then falls to B5, the third of G, when the
    // chord changes.
    const Progression b = ParseProgression("Dm7 Am F Gsus4,G");
    const Progression home = ParseProgression("Am");
    // One digit per step: up from 0 to 4 and back down every eight steps, twice in a bar. It ends
    // on 1, so the next bar's 0 completes the descent without a repeated note.
    const char* arp_order = "0123432101234321";

    auto drums = [&](int bar, int bars) {
        c.Drums(kick, bar, bars, "X...X...X...X...");
        c.Drums(snare, bar, bars, "....X.......X...");
        c.Drums(clap, bar, bars, "....X.......X...");
        c.Drums(hat, bar, bars, "..x...x...x...x...x...x...x.x.xo");
    };

    // The arpeggio is written one bar per call because its brightness is fixed for a whole call;
    // the last argument goes 0.45, 0.6, 0.75, 0.9. Starting(i) gives each call the chord for its
    // own bar, in step with the pad.
    c.Mark("Intro", 0);
    c.Chords(pad, 0, 4, a, "x---------------", 57, 0.7f, 0.7f);
    // The filter opens bar by bar.
    for (int i = 0; i < 4; ++i) c.Arpeggio(arp, i, 1, a.Starting(i), arp_order, 57, 0.7f, 0.45f + 0.15f * i);
    c.Note(riser, Composer::BarBeat(3), 4.0, 60.f, 0.8f);
    c.Fill(3, tom, tom, -1, 0.8f);

    c.Mark("Verse", 4);
    c.Note(crash, Composer::BarBeat(4), 1.0, 60.f, 0.9f);
    drums(4, 8);
    c.Bass(bass, 4, 8, a, "R.r.8.r.R.r.8.r.", 33, 0.9f);
    c.Chords(pad, 4, 8, a, "x---------------", 57, 0.75f);
    c.Arpeggio(arp, 4, 8, a, arp_order, 57, 0.75f);
    c.Fill(11, snare, tom, kick, 0.85f);

    c.Mark("Chorus", 12);
    c.Note(crash, Composer::BarBeat(12), 1.0, 60.f, 1.f);
    drums(12, 8);
    c.Bass(bass, 12, 8, b, "R.8.R.8.R.8.R.8.", 33, 0.9f, 1.2f);
    c.Chords(pad, 12, 8, b, "x---------------", 57, 0.8f);
    // The register follows the progression's first root: 62 is the D of Dm7, where the verse used
    // 57, the A of Am.
    c.Arpeggio(arp, 12, 8, b, arp_order, 62, 0.55f);
    const char* chorus_one =
        "F5:6 E5:2 D5:4 A5:4 C6:6 B5:2 A5:4 E5:4 F5:4 A5:4 C6:4 D6:2 C6:2 C6:8 B5:4 G5:4";
    // Fills four bars by itself, with 64 steps, so it follows chorus_one here and also serves
    // alone as the shorter second chorus. Keep that total if the tune changes.
    const char* chorus_two =
        "F5:6 E5:2 D5:4 A5:4 E6:6 D6:2 C6:4 A5:4 F5:2 G5:2 A5:4 C6:4 B5:4 D6:6 C6:2 B5:8";
    double at = c.Melody(lead, Composer::BarBeat(12), chorus_one, 0.85f);
    c.Melody(lead, at, chorus_two, 0.85f);
    c.Fill(19, snare, tom, kick, 0.9f);

    c.Mark("Break", 20);
    c.Chords(pad, 20, 4, a, "x---------------", 57, 0.7f, 0.8f);
    c.Arpeggio(arp, 20, 4, a, arp_order, 57, 0.7f, 0.8f);
    c.Drums(hat, 20, 4, "..x...x...x...x.");
    c.Bass(bass, 20, 4, a, "R---------------", 33, 0.7f, 0.7f);
    // The 0 is there only to reach the last argument, which is lowered to 0.8 here, as it is for
    // the pad and arpeggio of this section.
    c.Melody(lead, Composer::BarBeat(20), "E5:8 C5:4 A4:4 A4:8 C5:4 E5:4 G5:8 E5:4 C5:4 D5:8 B4:8", 0.65f, 0,
             0.8f);
    c.Note(riser, Composer::BarBeat(23), 4.0, 60.f, 0.9f);
    // Takes the place of a fill before the chorus. The hits close up from four steps apart to two
    // and then one, while the riser climbs over the same bar.
    c.Drums(snare, 23, 1, "x...x...x.x.xxxx", 0.7f);

    c.Mark("Chorus", 24);
    c.Note(crash, Composer::BarBeat(24), 1.0, 60.f, 1.f);
    drums(24, 4);
    c.Bass(bass, 24, 4, b, "R.8.R.8.R.8.R.8.", 33, 0.9f, 1.25f);
    c.Chords(pad, 24, 4, b, "x---------------", 57, 0.8f);
    c.Arpeggio(arp, 24, 4, b, arp_order, 62, 0.55f);
    c.Melody(lead, Composer::BarBeat(24), chorus_two, 0.9f);

    c.Mark("Ending", 28);
    c.Note(crash, Composer::BarBeat(28), 1.0, 60.f, 0.9f);
    // The drum patterns have stopped, so the closing kick is written as a single note on the
    // downbeat, together with the crash.
    c.Note(kick, Composer::BarBeat(28), 1.0, 60.f, 0.9f);
    c.Chords(pad, 28, 2, home, "x-------------------------------", 57, 0.75f);
    c.Bass(bass, 28, 2, home, "R-------------------------------", 33, 0.7f, 0.6f);
    c.Note(lead, Composer::BarBeat(28), 6.0, 81.f, 0.75f);
    // One past the last bar used, since bars are counted from zero and the ending fills 28 and 29.
    c.End(30);
    return song;
}

// A lightly swung tune of 28 bars that alternates a two-chord groove with a four-chord hook. The
// second groove and hook last four bars each, half as long as the first ones.
Song SundayTuneUp() {
    Song song;
    song.name = "Sunday Tune-Up";
    song.bpm = 92.f;
    song.sample_rate = kRate;
    song.gain = 1.55f;
    song.tail = 3.f;
    song.reverb = {.size = 0.45f, .decay = 1.4f, .damping = 6000.f, .predelay = 0.01f};
    // Half a beat here, not three quarters: about 0.326 seconds at 92 bpm.
    song.delay = {
        .seconds = static_cast<float>(0.5 * song.SecondsPerBeat()), .feedback = 0.3f, .tone = 3500.f};

    Track kick_track = DrumTrack("Kick", {DrumKind::Kick, 50.f, 0.38f, 0.4f, 0.5f}, 0.55f);
    kick_track.ducks_others = true;
    const int kick = song.AddTrack(kick_track);
    const int snare =
        song.AddTrack(DrumTrack("Snare", {DrumKind::Snare, 210.f, 0.16f, 0.55f, 0.5f}, 0.6f, 0.f, 0.12f));
    const int clap =
        song.AddTrack(DrumTrack("Clap", {DrumKind::Clap, 0.f, 0.18f, 0.55f}, 0.38f, 0.05f, 0.2f));
    Track hat_track = DrumTrack("Hat", {DrumKind::ClosedHat, 0.f, 0.03f, 0.55f}, 0.27f, 0.3f);
    hat_track.choke = 1;
    const int hat = song.AddTrack(hat_track);
    Track open_track = DrumTrack("OpenHat", {DrumKind::OpenHat, 0.f, 0.3f, 0.55f}, 0.18f, 0.3f);
    open_track.choke = 1;
    const int open_hat = song.AddTrack(open_track);
    const int shaker =
        song.AddTrack(DrumTrack("Shaker", {DrumKind::Shaker, 0.f, 0.06f, 0.5f}, 0.14f, -0.35f));
    const int crash =
        song.AddTrack(DrumTrack("Crash", {DrumKind::Crash, 0.f, 1.6f, 0.45f}, 0.25f, 0.2f, 0.15f));
    const int bass = song.AddTrack({.name = "Bass",
                                    .instrument = FmPatch{.ratio = 1.f,
                                                          .index = 2.2f,
                                                          .index_decay = 0.12f,
                                                          .sustain_index = 0.4f,
                                                          .velocity_bite = 0.8f,
                                                          .amp = {0.002f, 0.8f, 0.5f, 0.07f}},
                                    .mono = true,
                                    .gain = 0.24f,
                                    .lowpass = 2500.f});
    const int guitar = song.AddTrack(
        {.name = "Guitar",
         .instrument = PluckPatch{.decay = 1.f, .brightness = 0.75f, .amp = {0.001f, 0.1f, 1.f, 0.05f}},
         .polyphony = 8,
         .gain = 0.46f,
         .pan = 0.35f,
         .reverb = 0.15f,
         .highpass = 180.f});
    const int keys = song.AddTrack({.name = "Keys",
                                    .instrument = FmPatch{.ratio = 1.f,
                                                          .index = 2.2f,
                                                          .index_decay = 0.7f,
                                                          .sustain_index = 0.3f,
                                                          .tine_ratio = 14.f,
                                                          .tine_index = 1.1f,
                                                          .tine_decay = 0.02f,
                                                          .amp = {0.002f, 2.2f, 0.f, 0.3f},
                                                          .tremolo = 0.25f,
                                                          .tremolo_rate = 5.f},
                                    .polyphony = 8,
                                    .gain = 0.25f,
                                    .pan = -0.3f,
                                    .spread = 0.15f,
                                    .reverb = 0.25f});
    const int bell = song.AddTrack({.name = "Vibes",
                                    .instrument = FmPatch{.ratio = 3.5f,
                                                          .index = 1.8f,
                                                          .index_decay = 0.5f,
                                                          .sustain_index = 0.15f,
                                                          .amp = {0.001f, 1.4f, 0.f, 0.6f},
                                                          .tremolo = 0.2f,
                                                          .tremolo_rate = 5.5f},
                                    .polyphony = 4,
                                    .gain = 0.24f,
                                    .pan = 0.15f,
                                    .reverb = 0.35f,
                                    .delay = 0.25f});

    Composer c(song, 0x5a7d47);
    c.swing = 0.14f;
    c.looseness = 0.005f;
    // Two chords, one bar each, matched to the 32-step bass lines written for them: the first 16
    // steps fall on Em9 and the last 16 on A13. Sections using it need an even number of bars to
    // keep that pairing.
    const Progression vamp = ParseProgression("Em9 A13");
    const Progression hook = ParseProgression("Cmaj7 Bm7 Am9 D9");
    const Progression home = ParseProgression("Em9");
    const char* strum = "x.x-.x..x.xx.x..";
    // Both hook phrases total 64 steps, four bars, and open each of their first three bars with
    // lengths 3, 3 and 2, which add up to half a bar.
    const char* hook_one =
        "E5:3 G5:3 B5:2 A5:4 G5:4 F#5:3 A5:3 D6:2 B5:8 C6:3 B5:3 A5:2 G5:4 E5:4 F#5:4 A5:4 C6:4 B5:4";
    const char* hook_two =
        "B5:3 A5:3 G5:2 E5:4 G5:4 A5:3 F#5:3 D5:2 F#5:8 E5:3 G5:3 A5:2 C6:4 B5:4 A5:4 F#5:4 D5:4 E5:4";

    // Shared by both grooves and both hooks. `busy` changes only the hat, from every second step
    // to every step. The kick pattern spans two bars, so sections must be an even number of bars
    // long.
    auto groove = [&](int bar, int bars, bool busy) {
        c.Drums(kick, bar, bars, "X.........X..x..X......x..X.....");
        c.Drums(snare, bar, bars, "....X..g.g..X..g");
        c.Drums(hat, bar, bars, busy ? "xoxoxoxoXoxoxoxo" : "x.x.x.x.x.x.x.x.");
        c.Drums(shaker, bar, bars, "..x...x...x...x.");
    };

    c.Mark("Intro", 0);
    c.Chords(guitar, 0, 2, vamp, strum, 59, 0.8f, 1.f, 3);
    c.Drums(shaker, 0, 2, "..x...x...x...x.");

    c.Mark("Groove", 2);
    groove(2, 8, false);
    c.Chords(guitar, 2, 8, vamp, strum, 59, 0.8f, 1.f, 3);
    c.Chords(keys, 2, 8, vamp, "..x-......x-....", 55, 0.6f);
    c.Bass(bass, 2, 8, vamp, "R..r..R...8.r.5.R..r..R...8.7.5A", 40, 0.85f);
    c.Fill(9, snare, -1, kick, 0.8f);

    c.Mark("Hook", 10);
    c.Note(crash, Composer::BarBeat(10), 1.0, 60.f, 0.8f);
    groove(10, 8, true);
    c.Drums(clap, 10, 8, "....X.......X...");
    c.Drums(open_hat, 10, 8, "..............x.", 0.9f);
    c.Chords(guitar, 10, 8, hook, strum, 59, 0.75f, 1.f, 3);
    c.Chords(keys, 10, 8, hook, "x-----------..x-", 55, 0.55f);
    c.Bass(bass, 10, 8, hook, "R-----r...5-..A-", 36, 0.85f);
    // The returned beat starts the second phrase at bar 14, so the two phrases cover the eight
    // bars of the hook.
    double at = c.Melody(bell, Composer::BarBeat(10), hook_one, 0.8f);
    c.Melody(bell, at, hook_two, 0.8f);
    c.Fill(17, snare, -1, kick, 0.85f);

    c.Mark("Groove", 18);
    groove(18, 4, false);
    c.Chords(guitar, 18, 4, vamp, strum, 59, 0.75f, 1.f, 3);
    c.Chords(keys, 18, 4, vamp, "..x-......x-..x.", 55, 0.6f);
    // A fuller version of the first groove's line, with 15 notes over the two bars instead of 13.
    c.Bass(bass, 18, 4, vamp, "R..r..R.8.r.5.7.R..r.8R..8.7.5.A", 40, 0.85f);
    c.Fill(21, snare, -1, kick, 0.85f);

    c.Mark("Hook", 22);
    c.Note(crash, Composer::BarBeat(22), 1.0, 60.f, 0.85f);
    groove(22, 4, true);
    c.Drums(clap, 22, 4, "....X.......X...");
    c.Drums(open_hat, 22, 4, "..............x.", 0.9f);
    c.Chords(guitar, 22, 4, hook, strum, 59, 0.75f, 1.f, 3);
    c.Chords(keys, 22, 4, hook, "x-----------..x-", 55, 0.55f);
    c.Bass(bass, 22, 4, hook, "R-----r...5-..A-", 36, 0.85f);
    // Only the second phrase fits in four bars. Its last notes, D5 and E5, step up to the root of
    // the Em9 that opens the ending.
    c.Melody(bell, Composer::BarBeat(22), hook_two, 0.85f);

    c.Mark("Ending", 26);
    c.Note(crash, Composer::BarBeat(26), 1.0, 60.f, 0.8f);
    c.Note(kick, Composer::BarBeat(26), 1.0, 60.f, 0.9f);
    c.Chords(keys, 26, 2, home, "x-------------------------------", 55, 0.7f, 1.f, 5);
    // The guitar gets one bar, while the keys and bass hold for two, so it drops out first.
    c.Chords(guitar, 26, 1, home, "x---------------", 59, 0.7f, 1.f, 4);
    c.Bass(bass, 26, 2, home, "R-------------------------------", 40, 0.8f);
    // B5, G5 and E5 walk down the fifth, third and root of the final chord. Their 16 steps fill
    // bar 26 and leave the last bar to ring.
    c.Melody(bell, Composer::BarBeat(26), "B5:4 G5:4 E5:8", 0.7f);
    c.End(28);
    return song;
}

}  // namespace ts
