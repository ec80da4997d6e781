#include "assets/audio/oscillator.h"

#include <array>
#include <cmath>

namespace ts {

namespace {

constexpr int kTableSize = 4096;

struct SineTable {
    std::array<float, kTableSize + 1> values;
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i)
            values[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
    }
};

const SineTable& Table() {
    static const SineTable table;
    return table;
}

// The residual of a unit step smoothed over one sample either side of the jump.
inline float PolyBlep(float t, float dt) {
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

}  // namespace

float FastSine(float cycles) {
    float frac = cycles - std::floor(cycles);
    const float pos = frac * kTableSize;
    const int index = static_cast<int>(pos);
    const float* v = Table().values.data();
    return v[index] + (v[index + 1] - v[index]) * (pos - static_cast<float>(index));
}

float Oscillator::Saw() {
    const float value = 2.f * phase_ - 1.f - PolyBlep(phase_, step_);
    Advance();
    return value;
}

float Oscillator::Square(float width) {
    float value = phase_ < width ? 1.f : -1.f;
    value += PolyBlep(phase_, step_);
    float fall = phase_ - width;
    if (fall < 0.f) fall += 1.f;
    value -= PolyBlep(fall, step_);
    Advance();
    return value;
}

float Oscillator::Triangle() {
    const float value = 4.f * std::fabs(phase_ - 0.5f) - 1.f;
    Advance();
    return value;
}

float Oscillator::Sine() {
    const float value = FastSine(phase_);
    Advance();
    return value;
}

}  // namespace ts
