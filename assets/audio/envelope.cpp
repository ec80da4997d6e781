/*
 * Converts envelope times in seconds into the per-sample step and multipliers that Adsr::Next
 * applies, and moves between stages on gate events.
 */
#include "assets/audio/envelope.h"

#include <algorithm>
#include <cmath>

namespace ts {

float DecayCoefficient(float seconds, float sample_rate) {
    if (seconds <= 0.f) return 0.f;
    return std::exp(std::log(0.01f) / (seconds * sample_rate));
}

void Adsr::Setup(const AdsrShape& shape, float sample_rate) {
    attack_step_ = shape.attack > 0.f ? 1.f / (shape.attack * sample_rate) : 1.f;
    decay_coef_ = DecayCoefficient(shape.decay, sample_rate);
    // The 2 ms floor keeps a zero release from dropping to silence in one sample, which would
    // click.
    release_coef_ = DecayCoefficient(std::max(shape.release, 0.002f), sample_rate);
    sustain_ = std::clamp(shape.sustain, 0.f, 1.f);
}

void Adsr::NoteOn() {
    stage_ = Stage::Attack;
}

void Adsr::NoteOff() {
    if (stage_ != Stage::Idle) stage_ = Stage::Release;
}

}  // namespace ts
