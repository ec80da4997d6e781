#pragma once
// Car sounds, mono at kSoundRate: engine loops (pitched up with revs by the game), horn, tyre
// skid loop and crashes.

#include <vector>

namespace ts {

// A seamless loop of `seconds` of a four-cylinder engine. `high` is the high-rev variant: a
// faster, brighter firing with intake roar; otherwise a lumpy idle.
std::vector<float> EngineLoop(bool high, float seconds);
std::vector<float> Horn(float seconds);
// A seamless loop of tyre squeal.
std::vector<float> TyreSkid(float seconds);
// Three different impacts: 0 a heavy metal hit, 1 a hit with breaking glass, 2 a bumper crunch
// and scrape.
std::vector<float> CrashImpact(int variant, float seconds);

}  // namespace ts
