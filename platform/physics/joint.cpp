/*
 * Awake stores the physics system; disabling, destroying and deleting a joint each report
 * JointLeaving to it, if Awake has run.
 */
#include "platform/physics/joint.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"

namespace ts {

Joint::~Joint() {
    if (system_) system_->JointLeaving(*this);
}
void Joint::Awake() {
    system_ = &engine().System<PhysicsSystem>();
}
void Joint::OnDisable() {
    if (system_) system_->JointLeaving(*this);
}
void Joint::OnDestroy() {
    if (system_) system_->JointLeaving(*this);
}

}  // namespace ts
