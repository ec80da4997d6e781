#pragma once
// The garage and menu songs: relaxed, groovy, for browsing cars and paint.

#include "assets/audio/song.h"

namespace ts {

// Lo-fi hip hop: a worn electric piano over a dusty swung beat, 82 BPM, F major.
Song MidnightGarage();
// Synthwave: pumping pads, a bouncing octave bass and a singing lead, 96 BPM, A minor.
Song ChromeSunset();
// Garage funk: muted guitar, a slap-ish bass and vibraphone, 92 BPM, E dorian.
Song SundayTuneUp();

}  // namespace ts
