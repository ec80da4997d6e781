/*
 * Adds a small sine-scaled offset to its own object's position on each frame.
 */
#include "vehicles/city/water_float.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void WaterFloat::Start() {
    actualPos = &gameObject();
}

void WaterFloat::Update() {
    if (!actualPos) return;
    // The phase comes from the engine's clock, so objects with the same speed sway in step.
    const float s = static_cast<float>(std::sin(speed * engine().time().time));
    Transform& t = actualPos->transform();
    t.SetPosition(t.position() + MovingDistances * s);
}

std::string WaterFloat::Describe() const {
    return Str(enabled() ? "floating" : "off", " speed ", speed);
}

}  // namespace ts
