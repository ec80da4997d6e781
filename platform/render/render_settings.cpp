/*
 * Turns a distance from the camera into the share of colour left after fog.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace ts {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.f;
    distance = std::max(distance, 0.f);
    float f = 1.f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Start 0, end 300 and distance 75 give 225 / 300 = 0.75. A span of zero or less
            // becomes a hard step at the end distance.
            f = span > 0.f ? (fogEndDistance - distance) / span : (distance < fogEndDistance ? 1.f : 0.f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.f, 1.f);
}

}  // namespace ts
