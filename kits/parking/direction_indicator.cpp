#include "kits/parking/direction_indicator.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace ts {
namespace {

void Show(const std::vector<Ref<Light>>& lights, const std::vector<Ref<GameObject>>& lamps, bool shown) {
    for (const Ref<Light>& light : lights)
        if (light) light->SetEnabled(shown);
    for (const Ref<GameObject>& lamp : lamps)
        if (lamp && lamp->activeSelf() != shown) lamp->SetActive(shown);
}

}  // namespace

void DirectionIndicator::SetTarget(Transform* t) {
    target = t ? &t->gameObject() : nullptr;
    Apply();
}

void DirectionIndicator::SetOn(bool on) {
    if (on && !on_) {
        // A fresh start begins lit, so switching on shows at once.
        lit_ = true;
        phase_ = 0.f;
    }
    on_ = on;
    Apply();
}

float DirectionIndicator::bearing() const {
    if (!target) return 0.f;
    const glm::vec3 local =
        transform().InverseTransformDirection(target->transform().position() - transform().position());
    if (local.x == 0.f && local.z == 0.f) return 0.f;
    return glm::degrees(std::atan2(local.x, local.z));
}

int DirectionIndicator::side() const {
    if (!target) return 0;
    const float b = bearing();
    if (std::abs(b) <= kStraightAheadDegrees) return 0;
    return b < 0.f ? -1 : 1;
}

void DirectionIndicator::Start() {
    Apply();
}

void DirectionIndicator::Update() {
    if (on_ && blinkInterval > 0.f) {
        phase_ += engine().time().deltaTime;
        // A long frame may cover several intervals: each one flips the blink.
        while (phase_ >= blinkInterval) {
            phase_ -= blinkInterval;
            lit_ = !lit_;
        }
    }
    Apply();
}

void DirectionIndicator::Apply() {
    const int s = on_ ? side() : 0;
    Show(leftLights, leftLamps, s < 0 && lit_);
    Show(rightLights, rightLamps, s > 0 && lit_);
    if (!arrow) return;
    // Nothing to point at: the arrow goes away rather than pointing at a stale heading.
    const bool guiding = on_ && target;
    if (arrow->gameObject().activeSelf() != guiding) arrow->gameObject().SetActive(guiding);
    // Screen up is the car's heading; a target to the right turns the arrow clockwise.
    if (guiding) arrow->transform().SetLocalEulerAngles({0.f, 0.f, -bearing()});
}

}  // namespace ts
