/*
 * Works out the filter coefficients, so the per-sample code needs no tangent or exponential.
 */
#include "assets/audio/state_variable_filter.h"

#include <algorithm>
#include <cmath>

namespace ts {

void StateVariableFilter::Set(float hz, float q, float sample_rate) {
    // At 32000 Hz the cutoff stops at 14400, short of where the tangent blows up.
    const float f = std::clamp(hz, 10.f, 0.45f * sample_rate);
    const float g = std::tan(static_cast<float>(M_PI) * f / sample_rate);
    k_ = 1.f / std::max(q, 0.1f);
    a1_ = 1.f / (1.f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void OnePole::Set(float hz, float sample_rate) {
    a_ = 1.f - std::exp(-2.f * static_cast<float>(M_PI) * std::max(hz, 1.f) / sample_rate);
}

}  // namespace ts
