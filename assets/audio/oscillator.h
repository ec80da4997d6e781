#pragma once
// Phase oscillators. Saw and square carry a polyBLEP correction at each jump, so high notes do not
// fold back below the sample rate as inharmonic whistles.

namespace ts {

// sin(2π·cycles) from a table; any real `cycles`.
float FastSine(float cycles);

class Oscillator {
  public:
    void SetFrequency(float hz, float sample_rate) {
        step_ = hz / sample_rate;
        if (step_ > 0.49f) step_ = 0.49f;
        if (step_ < 0.f) step_ = 0.f;
    }
    void SetPhase(float phase) { phase_ = phase - static_cast<float>(static_cast<int>(phase)); }
    float phase() const { return phase_; }
    float step() const { return step_; }

    float Saw();
    // `width` is the share of the cycle spent high, 0.05..0.95.
    float Square(float width = 0.5f);
    float Triangle();
    float Sine();

  private:
    void Advance() {
        phase_ += step_;
        if (phase_ >= 1.f) phase_ -= 1.f;
    }

    float phase_ = 0.f;
    float step_ = 0.f;
};

}  // namespace ts
