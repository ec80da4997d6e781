/*
 * Every draw advances the one engine, so a seed repeats results only if calls keep their order.
 */
#include "platform/core/random.h"

#include <glm/geometric.hpp>

namespace ts {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Both ends are included here, so Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(engine_);
}

float Random::Value() { return Range(0.f, 1.f); }

glm::vec3 Random::InsideUnitSphere() {
    // Redraws points outside the sphere, so the number of draws varies.
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace ts
