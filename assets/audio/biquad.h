#pragma once
// Second-order filter with the usual cookbook responses, for fixed tone shaping (track EQ, the
// resonances of horns and engine pipes). Transposed direct form II keeps it quiet when retuned.

namespace ts {

enum class BiquadType { Lowpass, Highpass, Bandpass, Notch, Peak, LowShelf, HighShelf };

class Biquad {
  public:
    Biquad() = default;
    Biquad(BiquadType type, float hz, float q, float sample_rate, float gain_db = 0.f) {
        Set(type, hz, q, sample_rate, gain_db);
    }
    // Bandpass has unity gain at its centre; Peak and the shelves use gain_db.
    void Set(BiquadType type, float hz, float q, float sample_rate, float gain_db = 0.f);
    void Reset() { z1_ = z2_ = 0.f; }
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Process(float* samples, int count) {
        for (int i = 0; i < count; ++i) samples[i] = Process(samples[i]);
    }

  private:
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float z1_ = 0.f, z2_ = 0.f;
};

}  // namespace ts
