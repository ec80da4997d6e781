#pragma once
// The driving songs: energetic, a beat to race to.

#include "assets/audio/song.h"

namespace ts {

// Outrun electro: four on the floor, a galloping bass and big saw stabs, 128 BPM, E minor.
Song RedlineRun();
// Big beat: a breakbeat under a squelching acid bass and a wide lead, 140 BPM, G minor.
Song NitroBoulevard();
// Drum and bass: a rolling two-step, a growling detuned bass and bright bells, 174 BPM, C minor.
Song CheckpointRush();

}  // namespace ts
