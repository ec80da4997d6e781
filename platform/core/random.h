#pragma once
// The engine's shared random source. `--seed N` makes a run repeatable.

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // [min, max) for integers; a max not above min returns min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    float Value();  // [0, 1]
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace ts
