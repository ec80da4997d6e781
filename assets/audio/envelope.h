#pragma once
// Attack-decay-sustain-release envelope. Attack rises linearly; decay and release fall
// exponentially, which is how struck and plucked sounds die away. A new gate starts its attack
// from the level reached, so retriggering a sounding voice never jumps.

namespace ts {

struct AdsrShape {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.2f;     // seconds to fall most (99%) of the way to sustain
    float sustain = 0.7f;   // level, 0..1
    float release = 0.2f;   // seconds to fall most of the way to silence
};

class Adsr {
  public:
    void Setup(const AdsrShape& shape, float sample_rate);
    void NoteOn();
    void NoteOff();
    // Silence at once (a voice being reused for an unrelated sound).
    void Reset() {
        stage_ = Stage::Idle;
        level_ = 0.f;
    }
    // Runs per sample in every voice, hence inline.
    float Next() {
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

    float level() const { return level_; }
    bool idle() const { return stage_ == Stage::Idle; }
    bool releasing() const { return stage_ == Stage::Release; }

  private:
    enum class Stage { Idle, Attack, Decay, Release };
    static constexpr float kSilent = 3e-4f;  // -70 dB: ending here is inaudible

    Stage stage_ = Stage::Idle;
    float level_ = 0.f;
    float attack_step_ = 1.f;
    float decay_coef_ = 0.f;
    float release_coef_ = 0.f;
    float sustain_ = 1.f;
};

// The per-sample multiplier that takes an exponential fall 99% of the way in `seconds`.
float DecayCoefficient(float seconds, float sample_rate);

}  // namespace ts
