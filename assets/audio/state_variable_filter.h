#pragma once
// Resonant filter for voices whose cutoff moves every few samples (filter envelopes, sweeps): the
// trapezoidal state-variable form stays stable and click-free however fast it is retuned, where
// a biquad would not.

namespace ts {

class StateVariableFilter {
  public:
    // `q` 0.5 is gentle, 0.707 flat, 5 and above sings.
    void Set(float hz, float q, float sample_rate);
    void Reset() { ic1_ = ic2_ = 0.f; }

    float Lowpass(float x) {
        Tick(x);
        return low_;
    }
    float Bandpass(float x) {
        Tick(x);
        return band_;
    }
    float Highpass(float x) {
        Tick(x);
        return x - k_ * band_ - low_;
    }

  private:
    void Tick(float x) {
        const float v3 = x - ic2_;
        band_ = a1_ * ic1_ + a2_ * v3;
        low_ = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.f * band_ - ic1_;
        ic2_ = 2.f * low_ - ic2_;
    }

    float a1_ = 1.f, a2_ = 0.f, a3_ = 0.f, k_ = 1.4f;
    float ic1_ = 0.f, ic2_ = 0.f;
    float low_ = 0.f, band_ = 0.f;
};

// One-pole smoothing lowpass (6 dB per octave): tone controls and noise colouring.
class OnePole {
  public:
    void Set(float hz, float sample_rate);
    void SetCoefficient(float a) { a_ = a; }
    float Lowpass(float x) { return state_ += a_ * (x - state_); }
    float Highpass(float x) { return x - Lowpass(x); }
    void Reset(float value = 0.f) { state_ = value; }

  private:
    float a_ = 1.f;
    float state_ = 0.f;
};

}  // namespace ts
