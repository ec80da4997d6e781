#pragma once
// The last stage of a song: rumble filter, optional darkening, a bus compressor that keeps the
// sections' loudness together, and a soft clipper so no sample can reach full scale.

#include "assets/audio/biquad.h"

namespace ts {

class MasterBus {
  public:
    // `lowpass` 0 leaves the top open.
    void Setup(float sample_rate, float lowpass);
    // In place.
    void Process(float* left, float* right, int frames);

    // Samples at or above it are bent down smoothly toward (never onto) full scale.
    static constexpr float kKnee = 0.85f;
    static constexpr float kCeiling = 0.95f;
    static float SoftClip(float x);

  private:
    Biquad rumble_left_, rumble_right_;
    Biquad dark_left_, dark_right_;
    bool dark_ = false;
    float envelope_ = 0.f;
    float attack_ = 0.f, release_ = 0.f;
    float gain_ = 1.f;
    float target_gain_ = 1.f;
    int until_gain_update_ = 0;
};

}  // namespace ts
