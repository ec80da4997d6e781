#include "assets/audio/envelope.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {
constexpr float kSilent = 3e-4f;  // -70 dB: ending here is inaudible
}

float DecayCoefficient(float seconds, float sample_rate) {
    if (seconds <= 0.f) return 0.f;
    return std::exp(std::log(0.01f) / (seconds * sample_rate));
}

void Adsr::Setup(const AdsrShape& shape, float sample_rate) {
    attack_step_ = shape.attack > 0.f ? 1.f / (shape.attack * sample_rate) : 1.f;
    decay_coef_ = DecayCoefficient(shape.decay, sample_rate);
    release_coef_ = DecayCoefficient(std::max(shape.release, 0.002f), sample_rate);
    sustain_ = std::clamp(shape.sustain, 0.f, 1.f);
}

void Adsr::NoteOn() { stage_ = Stage::Attack; }

void Adsr::NoteOff() {
    if (stage_ != Stage::Idle) stage_ = Stage::Release;
}

void Adsr::Reset() {
    stage_ = Stage::Idle;
    level_ = 0.f;
}

float Adsr::Next() {
    switch (stage_) {
        case Stage::Idle:
            return 0.f;
        case Stage::Attack:
            level_ += attack_step_;
            if (level_ >= 1.f) {
                level_ = 1.f;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level_ = sustain_ + (level_ - sustain_) * decay_coef_;
            if (sustain_ == 0.f && level_ < kSilent) Reset();
            break;
        case Stage::Release:
            level_ *= release_coef_;
            if (level_ < kSilent) Reset();
            break;
    }
    return level_;
}

}  // namespace ts
