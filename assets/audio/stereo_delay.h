#pragma once
// Tempo echo that bounces between the speakers, darker with every repeat like tape.

#include <vector>

#include "assets/audio/state_variable_filter.h"

namespace ts {

struct DelayShape {
    float seconds = 0.375f;
    float feedback = 0.35f;  // 0..0.9
    float tone = 3500.f;     // Hz lowpass inside the loop
};

class StereoDelay {
  public:
    void Setup(const DelayShape& shape, float sample_rate);
    // Writes the wet signal only.
    void Process(const float* in_left, const float* in_right, float* out_left, float* out_right, int frames);

  private:
    std::vector<float> left_, right_;
    int pos_ = 0;
    float feedback_ = 0.f;
    OnePole tone_left_, tone_right_;
};

}  // namespace ts
