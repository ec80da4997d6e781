#pragma once
// Phase oscillators. Saw and square carry a polyBLEP correction at each jump, so high notes do not
// fold back below the sample rate as inharmonic whistles. Everything here runs per sample in every
// voice, hence inline.

namespace ts {

inline constexpr int kSineTableSize = 4096;
// kSineTableSize + 1 values of one sine cycle (the last repeats the first, for interpolation).
const float* SineTable();

// sin(2π·cycles) from the table; any real `cycles`.
inline float FastSine(float cycles) {
    float frac = cycles - static_cast<float>(static_cast<int>(cycles));
    if (frac < 0.f) frac += 1.f;
    const float pos = frac * kSineTableSize;
    const int index = static_cast<int>(pos);
    const float* v = SineTable();
    return v[index] + (v[index + 1] - v[index]) * (pos - static_cast<float>(index));
}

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

    float Saw() {
        const float value = 2.f * phase_ - 1.f - Blep(phase_, step_);
        Advance();
        return value;
    }
    // `width` is the share of the cycle spent high, 0.05..0.95.
    float Square(float width = 0.5f) {
        float value = phase_ < width ? 1.f : -1.f;
        value += Blep(phase_, step_);
        float fall = phase_ - width;
        if (fall < 0.f) fall += 1.f;
        value -= Blep(fall, step_);
        Advance();
        return value;
    }
    float Triangle() {
        const float rise = phase_ - 0.5f;
        const float value = 4.f * (rise < 0.f ? -rise : rise) - 1.f;
        Advance();
        return value;
    }
    float Sine() {
        const float value = FastSine(phase_);
        Advance();
        return value;
    }

  private:
    // The residual of a unit step smoothed over one sample either side of the jump.
    static float Blep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.f;
        }
        if (t > 1.f - dt) {
            t = (t - 1.f) / dt;
            return t * t + t + t + 1.f;
        }
        return 0.f;
    }
    void Advance() {
        phase_ += step_;
        if (phase_ >= 1.f) phase_ -= 1.f;
    }

    float phase_ = 0.f;
    float step_ = 0.f;
};

}  // namespace ts
