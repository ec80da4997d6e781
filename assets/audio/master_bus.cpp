/*
 * Processes a stereo mix in place: rumble filter, optional lowpass, compressor gain, soft clip.
 * Call Setup first. Filter and gain state carries over between Process calls, so a song can be fed
 * in consecutive blocks.
 */
#include "assets/audio/master_bus.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {
constexpr float kThreshold = 0.4f;  // about -8 dBFS
constexpr float kRatio = 2.5f;
constexpr int kGainInterval = 8;
}  // namespace

float MasterBus::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // tanh has slope 1 at zero, so the curve leaves the knee without a corner. An input of 1.0
    // gives 0.85 + 0.1 * tanh(1.5), about 0.94.
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return std::copysign(bent, x);
}

void MasterBus::Setup(float sample_rate, float lowpass) {
    rumble_left_.Set(BiquadType::Highpass, 28.f, 0.7f, sample_rate);
    rumble_right_.Set(BiquadType::Highpass, 28.f, 0.7f, sample_rate);
    dark_ = lowpass > 0.f;
    if (dark_) {
        dark_left_.Set(BiquadType::Lowpass, lowpass, 0.6f, sample_rate);
        dark_right_.Set(BiquadType::Lowpass, lowpass, 0.6f, sample_rate);
    }
    attack_ = 1.f - std::exp(-1.f / (0.004f * sample_rate));
    release_ = 1.f - std::exp(-1.f / (0.18f * sample_rate));
    envelope_ = 0.f;
    gain_ = target_gain_ = 1.f;
    until_gain_update_ = 0;
}

void MasterBus::Process(float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        float l = rumble_left_.Process(left[i]);
        float r = rumble_right_.Process(right[i]);
        if (dark_) {
            l = dark_left_.Process(l);
            r = dark_right_.Process(r);
        }
        // One level for both sides gives them the same gain, so the stereo image does not shift.
        const float level = std::max(std::fabs(l), std::fabs(r));
        envelope_ += (level > envelope_ ? attack_ : release_) * (level - envelope_);
        if (--until_gain_update_ <= 0) {
            until_gain_update_ = kGainInterval;
            // An envelope of 0.8 is twice the threshold: 2 to the power -0.6 is a gain of about
            // 0.66.
            target_gain_ =
                envelope_ > kThreshold ? std::pow(envelope_ / kThreshold, 1.f / kRatio - 1.f) : 1.f;
        }
        // Glides towards the target between the eight-frame updates, avoiding audible steps.
        gain_ += 0.05f * (target_gain_ - gain_);
        left[i] = SoftClip(l * gain_);
        right[i] = SoftClip(r * gain_);
    }
}

}  // namespace ts
