#pragma once
// A small seeded generator for sound synthesis. Our own (splitmix64) rather than a standard
// distribution, whose output may differ between standard libraries: the same seed gives the same
// samples on every machine.

#include <cstdint>

namespace ts {

class DspRandom {
  public:
    explicit DspRandom(uint64_t seed = 1) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float Unit() { return static_cast<float>(Next() >> 40) * (1.f / 16777216.f); }
    // [-1, 1)
    float Bipolar() { return Unit() * 2.f - 1.f; }
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    // [0, count)
    int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(count)); }
    bool Chance(float probability) { return Unit() < probability; }

  private:
    uint64_t state_;
};

// White noise cheap enough to run per sample in every voice (xorshift32).
class WhiteNoise {
  public:
    explicit WhiteNoise(uint32_t seed = 0x1234567u) : state_(seed ? seed : 1u) {}
    void Seed(uint32_t seed) { state_ = seed ? seed : 1u; }
    // [-1, 1)
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<int32_t>(state_)) * (1.f / 2147483648.f);
    }

  private:
    uint32_t state_;
};

}  // namespace ts
