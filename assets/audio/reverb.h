#pragma once
// Stereo room: eight delay lines fed back through a Hadamard mix (a feedback delay network), with
// damping in each line so high notes die first, as they do in a real room. Two diffusing
// all-passes at the input smear each hit so drums do not flutter.

#include <array>
#include <vector>

namespace ts {

struct ReverbShape {
    float size = 0.6f;        // 0..1: scales the line lengths (room dimensions)
    float decay = 1.6f;       // seconds to fall by 60 dB
    float damping = 6000.f;   // Hz: above it the tail dies faster
    float predelay = 0.012f;  // seconds before the room answers
};

class Reverb {
  public:
    void Setup(const ReverbShape& shape, float sample_rate);
    // Writes the wet signal only.
    void Process(const float* in_left, const float* in_right, float* out_left, float* out_right, int frames);

  private:
    static constexpr int kLines = 8;
    struct Line {
        std::vector<float> buffer;
        int pos = 0;
        float feedback = 0.f;
        float damping_coef = 1.f;  // one-pole lowpass in the loop
        float damping_state = 0.f;
    };
    struct Allpass {
        std::vector<float> buffer;
        int pos = 0;
        float Process(float x) {
            const float delayed = buffer[pos];
            const float y = delayed - 0.6f * x;
            buffer[pos] = x + 0.6f * y;
            if (++pos == static_cast<int>(buffer.size())) pos = 0;
            return y;
        }
    };

    std::array<Line, kLines> lines_;
    std::array<Allpass, 4> diffusers_;  // two per side
    std::vector<float> predelay_left_, predelay_right_;
    int predelay_pos_ = 0;
};

}  // namespace ts
