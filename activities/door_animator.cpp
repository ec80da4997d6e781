/*
 * SetTrigger only changes the heading and the counters; Update then moves openness_ between 0 and
 * 1, and Pose turns it into hinge angles. The open angles are added to the closed ones that Awake
 * reads from the hinge, so the scene must place the hinge closed.
 */
#include "activities/door_animator.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"

namespace ts {

void DoorAnimator::Awake() {
    if (hinge) closedAngles_ = hinge->transform().localEulerAngles();
}

void DoorAnimator::SetTrigger(std::string_view name) {
    if (name == "Open") {
        open = true;
        ++opens;
    } else if (name == "Close") {
        open = false;
        ++closes;
    } else {
        TS_SETUP_CHECK(false, Str("DoorAnimator on ", gameObject().name(), ": no trigger named \"", name, "\""));
    }
}

void DoorAnimator::Update() {
    const float target = open ? 1.f : 0.f;
    // Exact comparison works because the clamps below end on precisely 0 or 1.
    if (openness_ == target) return;
    // The step is a fraction of the largest angle to turn, so every axis arrives together.
    const glm::vec3 span = glm::abs(openAngles);
    // With 100 degrees to turn at 120 per second, a 0.02 s frame adds 0.024. The floor of 1
    // prevents division by zero when openAngles is all zero.
    const float widest = std::max({span.x, span.y, span.z, 1.f});
    const float step = degreesPerSecond * engine().time().deltaTime / widest;
    // A trigger in mid-swing turns the door back from where it is, without a jump.
    openness_ = open ? std::min(1.f, openness_ + step) : std::max(0.f, openness_ - step);
    Pose();
}

void DoorAnimator::Pose() {
    if (!hinge) return;
    hinge->transform().SetLocalEulerAngles(closedAngles_ + openAngles * openness_);
}

std::string DoorAnimator::Describe() const {
    return Str("open=", open ? "true" : "false", " openness=", openness_, " opens=", opens,
               " closes=", closes);
}

DoorAnimator* AnimatorOf(GameObject* object) {
    return object ? object->GetComponentInChildren<DoorAnimator>(true) : nullptr;
}

}  // namespace ts
