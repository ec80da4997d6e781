/*
 * Turns one part step by step to the pose of the last accepted trigger. SetTrigger() only records
 * the name and counts it; Update() looks the pose up on each frame and does the turning, and
 * settled() measures against the same target. A trigger that comes in mid-turn therefore carries
 * on from where the part stands.
 */
#include "vehicles/city/trigger_animator.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

const TriggerAnimator::Pose* TriggerAnimator::Find(const std::string& trigger) const {
    for (const Pose& pose : poses)
        if (pose.trigger == trigger) return &pose;
    return nullptr;
}

void TriggerAnimator::SetTrigger(const std::string& trigger) {
    const bool known = Find(trigger) ||
                       std::find(extraTriggers.begin(), extraTriggers.end(), trigger) != extraTriggers.end();
    if (!known) {
        Log::Warn(Str("TriggerAnimator on ", gameObject().name(), ": no trigger \"", trigger, "\""));
        return;
    }
    last_ = trigger;
    ++count_;
}

bool TriggerAnimator::settled() const {
    const Pose* pose = Find(last_);
    if (!pose || !part) return true;
    const glm::quat target = EulerToQuat(pose->localEuler);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // accepts about half a degree of error.
    return std::abs(glm::dot(part->transform().localRotation(), target)) > 0.99999f;
}

void TriggerAnimator::Update() {
    const Pose* pose = Find(last_);
    if (!pose || !part) return;
    Transform& t = part->transform();
    const glm::quat target = EulerToQuat(pose->localEuler);
    const glm::quat current = t.localRotation();
    // Rounding can lift the dot product just above 1, where acos has no answer.
    const float cosine = std::min(std::abs(glm::dot(current, target)), 1.f);
    const float angle = glm::degrees(2.f * std::acos(cosine));
    const float step = speed * engine().time().deltaTime;
    // At speed 90 and a frame of 0.02 s the step is 1.8 degrees; with 45 left, slerp covers 1.8 /
    // 45 = 0.04 of the way. The last, shorter step lands exactly on the target.
    if (angle <= step || angle < 1e-3f)
        t.SetLocalRotation(target);
    else
        t.SetLocalRotation(glm::slerp(current, target, step / angle));
}

std::string TriggerAnimator::Describe() const {
    return last_.empty() ? std::string("idle") : Str(last_, settled() ? "" : " moving");
}

}  // namespace ts
