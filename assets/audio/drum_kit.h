#pragma once
// Drum hits synthesised once per song and played back as samples, so a busy beat costs little.
// Every hit is normalised to a peak of 1: loudness is the mix's business.

#include <cstdint>
#include <vector>

namespace ts {

enum class DrumKind { Kick, Snare, Clap, ClosedHat, OpenHat, Shaker, Rim, Tom, Crash };

struct DrumHit {
    DrumKind kind = DrumKind::Kick;
    float pitch = 0.f;   // Hz of the body (kick's resting pitch, snare or tom shell); 0: the kind's own
    float decay = 0.f;   // seconds; 0: the kind's own
    float tone = 0.5f;   // 0 dark .. 1 bright
    float punch = 0.5f;  // kick: pitch sweep and click; snare: shell against rattle
    float drive = 0.f;   // saturation, 0..1
    uint32_t seed = 7;
};

// Mono samples at `sample_rate`.
std::vector<float> RenderDrum(const DrumHit& recipe, float sample_rate);

}  // namespace ts
