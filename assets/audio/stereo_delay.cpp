/*
 * Runs two circular buffers that share one position and feed each other, so repeats swap sides.
 */
#include "assets/audio/stereo_delay.h"

#include <algorithm>

namespace ts {

void StereoDelay::Setup(const DelayShape& shape, float sample_rate) {
    // At least one sample, so Process has something to read after Setup: 0.5 seconds at 32000 Hz
    // gives 16000.
    const size_t length = static_cast<size_t>(std::max(1.f, shape.seconds * sample_rate));
    left_.assign(length, 0.f);
    right_.assign(length, 0.f);
    pos_ = 0;
    feedback_ = std::clamp(shape.feedback, 0.f, 0.9f);
    tone_left_.Set(shape.tone, sample_rate);
    tone_right_.Set(shape.tone, sample_rate);
}

void StereoDelay::Process(const float* in_left, const float* in_right, float* out_left, float* out_right,
                          int frames) {
    const int length = static_cast<int>(left_.size());
    for (int n = 0; n < frames; ++n) {
        const float l = left_[pos_];
        const float r = right_[pos_];
        // The outputs are written before the inputs are read, so they must not share buffers with
        // them.
        out_left[n] = l;
        out_right[n] = r;
        // Ping-pong: the mono input enters on the left, each repeat crosses to the other side.
        const float mono = 0.5f * (in_left[n] + in_right[n]);
        left_[pos_] = tone_left_.Lowpass(mono + r * feedback_);
        right_[pos_] = tone_right_.Lowpass(l * feedback_);
        if (++pos_ == length) pos_ = 0;
    }
}

}  // namespace ts
