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
    void Reset();
    float Next();

    float level() const { return level_; }
    bool idle() const { return stage_ == Stage::Idle; }
    bool releasing() const { return stage_ == Stage::Release; }

  private:
    enum class Stage { Idle, Attack, Decay, Release };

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
