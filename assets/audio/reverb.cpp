/*
 * Turns a dry stereo signal into its room tail, one sample at a time. Setup sizes and clears every
 * buffer and must run before Process, which indexes them unchecked. Each sample passes the
 * predelay, then its side's two all-passes, and enters the eight lines, whose old outputs are
 * heard, mixed, damped and written back. Positions and filter states persist between calls, so a
 * stream can be cut into blocks of varying size.
 */
#include "assets/audio/reverb.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {
// Mutually prime-ish lengths in milliseconds, so the lines' echoes never line up into a pitch.
constexpr std::array<float, 8> kLineMs = {31.3f, 37.9f, 41.1f, 46.3f, 51.7f, 56.9f, 63.1f, 71.3f};
constexpr std::array<float, 4> kDiffuserMs = {4.77f, 3.59f, 5.21f, 3.97f};
}  // namespace

void Reverb::Setup(const ReverbShape& shape, float sample_rate) {
    const float scale = 0.45f + std::clamp(shape.size, 0.f, 1.f) * 1.1f;
    const float decay = std::max(shape.decay, 0.1f);
    for (int i = 0; i < kLines; ++i) {
        Line& line = lines_[i];
        const int length = std::max(8, static_cast<int>(kLineMs[i] * scale * 0.001f * sample_rate));
        line.buffer.assign(static_cast<size_t>(length), 0.f);
        line.pos = 0;
        // Gain per trip that loses 60 dB over decay seconds. Longer lines make fewer trips, so
        // each loses more per trip: 1111 samples at 32000 Hz and 1.6 s give about 0.86.
        line.feedback = std::pow(10.f, -3.f * static_cast<float>(length) / (decay * sample_rate));
        line.damping_coef = 1.f - std::exp(-2.f * 3.14159265f * shape.damping / sample_rate);
        line.damping_state = 0.f;
    }
    for (int i = 0; i < 4; ++i) {
        diffusers_[i].buffer.assign(static_cast<size_t>(kDiffuserMs[i] * 0.001f * sample_rate), 0.f);
        diffusers_[i].pos = 0;
    }
    // At least one sample, since Process reads a slot before it tests for the wrap.
    const size_t predelay = static_cast<size_t>(std::max(1.f, shape.predelay * sample_rate));
    predelay_left_.assign(predelay, 0.f);
    predelay_right_.assign(predelay, 0.f);
    predelay_pos_ = 0;
}

void Reverb::Process(const float* in_left, const float* in_right, float* out_left, float* out_right,
                     int frames) {
    // Line state in locals for the loop, so it stays in registers (see voice.cpp).
    float* buffer[kLines];
    int length[kLines], pos[kLines];
    float feedback[kLines], damp[kLines], coef[kLines];
    for (int i = 0; i < kLines; ++i) {
        buffer[i] = lines_[i].buffer.data();
        length[i] = static_cast<int>(lines_[i].buffer.size());
        pos[i] = lines_[i].pos;
        feedback[i] = lines_[i].feedback * 0.35355339f;  // with the Hadamard's 1 / sqrt(8)
        damp[i] = lines_[i].damping_state;
        coef[i] = lines_[i].damping_coef;
    }
    const int predelay = static_cast<int>(predelay_left_.size());
    for (int n = 0; n < frames; ++n) {
        float l = predelay_left_[predelay_pos_];
        float r = predelay_right_[predelay_pos_];
        predelay_left_[predelay_pos_] = in_left[n];
        predelay_right_[predelay_pos_] = in_right[n];
        if (++predelay_pos_ == predelay) predelay_pos_ = 0;
        l = diffusers_[1].Process(diffusers_[0].Process(l));
        r = diffusers_[3].Process(diffusers_[2].Process(r));

        float v[kLines];
        for (int i = 0; i < kLines; ++i) v[i] = buffer[i][pos[i]];
        // The lines' outputs before mixing are what the listener hears: even lines left, odd right.
        out_left[n] = (v[0] - v[2] + v[4] - v[6]) * 0.5f;
        out_right[n] = (v[1] - v[3] + v[5] - v[7]) * 0.5f;
        // Fast Hadamard transform: an energy-preserving mix of every line into every other.
        for (int span = 1; span < kLines; span <<= 1)
            for (int i = 0; i < kLines; i += span << 1)
                for (int j = i; j < i + span; ++j) {
                    // Both values are copied first because both slots are overwritten. Each of the
                    // three passes doubles the energy, which the 1 / sqrt(8) in feedback undoes.
                    const float a = v[j], b = v[j + span];
                    v[j] = a + b;
                    v[j + span] = a - b;
                }
        for (int i = 0; i < kLines; ++i) {
            damp[i] += coef[i] * (v[i] * feedback[i] - damp[i]);
            // Overwrites the slot just read, so the value returns after exactly one line length.
            // Left input enters even lines and right odd ones, matching the outputs; only the mix
            // crosses sides.
            buffer[i][pos[i]] = damp[i] + ((i & 1) ? r : l) * 0.5f;
            if (++pos[i] == length[i]) pos[i] = 0;
        }
    }
    // Without this copy back, the next block would restart from stale positions and click.
    for (int i = 0; i < kLines; ++i) {
        lines_[i].pos = pos[i];
        lines_[i].damping_state = damp[i];
    }
}

}  // namespace ts
