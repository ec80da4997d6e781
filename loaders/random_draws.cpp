#include "loaders/random_draws.h"

namespace ts {

namespace {
constexpr int kSteps = 1 << 24;  // a float's mantissa: finer steps would not be told apart
}

float ClosedRange(Random& random, float min, float max) {
    const int step = random.Range(0, kSteps + 1);
    if (step == kSteps) return max;
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

Color RandomOpaqueColor(Random& random) {
    const float r = ClosedRange(random, 0.f, 1.f);
    const float g = ClosedRange(random, 0.f, 1.f);
    const float b = ClosedRange(random, 0.f, 1.f);
    return {r, g, b, 1.f};
}

}  // namespace ts
