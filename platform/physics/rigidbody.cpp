/*
 * Gives scripts a body's state and takes their requests. Readings come from the Bullet body while
 * it is in the world, and otherwise from values kept here or from the transform. Velocity, sleep
 * and wake calls act on a live, non-kinematic body at once, while forces, torques and target poses
 * are only stored for the next step. Awake must run first, since it finds the physics system that
 * the leaving calls report to.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"

namespace ts {

using detail::ToBt;
using detail::ToGlm;

namespace {
// A record can exist while its body is outside the world, so both are checked; null sends callers
// to their stored values.
btRigidBody* Live(detail::BodyRecord* rec) {
    return rec && rec->in_world ? rec->body.get() : nullptr;
}
}  // namespace

// system_ is null until Awake, so a body that never woke has nothing to leave.
Rigidbody::~Rigidbody() {
    if (system_) system_->BodyLeaving(*this);
}

void Rigidbody::Awake() {
    system_ = &engine().System<PhysicsSystem>();
}
void Rigidbody::OnDisable() {
    if (system_) system_->BodyLeaving(*this);
}
void Rigidbody::OnDestroy() {
    if (system_) system_->BodyLeaving(*this);
}

glm::vec3 Rigidbody::position() const {
    if (record_ && record_->in_world && record_->has_prev && !isKinematic) return record_->position;
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    if (record_ && record_->in_world && record_->has_prev && !isKinematic) return record_->rotation;
    return transform().rotation();
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(record_); b && !isKinematic) return ToGlm(b->getLinearVelocity());
    // A kinematic body reads Bullet's interpolation velocity, so a value given to SetVelocity does
    // not show here while the body is live.
    if (btRigidBody* b = Live(record_)) return ToGlm(b->getInterpolationLinearVelocity());
    return velocity_;
}
void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (btRigidBody* b = Live(record_); b && !isKinematic) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect yet.
        b->activate(true);
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(record_); b && !isKinematic) return ToGlm(b->getAngularVelocity());
    if (btRigidBody* b = Live(record_)) return ToGlm(b->getInterpolationAngularVelocity());
    return angular_velocity_;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angular_velocity_ = w;
    if (btRigidBody* b = Live(record_); b && !isKinematic) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::centerOfMass() const {
    if (com_set_ || !record_) return com_;
    return record_->com;
}
void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    com_ = local;
    com_set_ = true;
    // The centre is built into the Bullet body, so a change needs a rebuild and not just a new
    // value.
    if (record_) record_->needs_rebuild = true;
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(record_)) return ToGlm(b->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass();
}

// The accumulators hold N and N·s, so the two modes that ignore mass are multiplied by it first: a
// VelocityChange of 3 m/s on 2 kg adds 6 N·s. Calls before the same step add up.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            impulse_ += force * mass;
            break;
    }
}
void Rigidbody::AddRelativeForce(const glm::vec3& local_force, ForceMode mode) {
    AddForce(transform().TransformDirection(local_force), mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    // Acceleration and velocity change are about the body's own inertia, as a force is about its mass.
    glm::vec3 scaled = torque;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        if (btRigidBody* b = Live(record_)) {
            btVector3 inv = b->getInvInertiaDiagLocal();
            btMatrix3x3 basis = b->getWorldTransform().getBasis();
            // Inertia is diagonal only in the body's own axes, so the torque is turned into them,
            // scaled per axis and turned back. Dividing by the inverse inertia multiplies by the
            // inertia: 3 rad/s² with an inverse of 0.5 gives 6 N·m. An axis with zero inverse
            // inertia cannot turn and gets 0, which also avoids dividing by zero.
            btVector3 local = basis.transpose() * ToBt(torque);
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            scaled = ToGlm(basis * local);
        } else {
            // No inertia is at hand outside the world, so mass stands in for it.
            scaled = torque * mass;
        }
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        torque_ += scaled;
    else
        angular_impulse_ += scaled;
}
void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& world_point, ForceMode mode) {
    AddForce(force, mode);
    glm::vec3 arm = world_point - worldCenterOfMass();
    // Added to the accumulators directly, because the force is already scaled by mass here and
    // AddTorque would scale it again by inertia. A force through the centre of mass gives no
    // torque.
    glm::vec3 torque = glm::cross(
        arm, mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        torque_ += torque;
    else
        angular_impulse_ += torque;
}
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& world_point) const {
    // Spin adds the cross product with the arm: 2 rad/s about y, 1 m out along x, adds -2 m/s
    // along z.
    return velocity() + glm::cross(angularVelocity(), world_point - worldCenterOfMass());
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    move_position_ = position;
    // Any vector is a valid target, so a flag marks the request; a later call before the step
    // replaces the earlier one.
    has_move_position_ = true;
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    move_rotation_ = rotation;
    has_move_rotation_ = true;
}

void Rigidbody::Sleep() {
    // Kept even when no live body can be put to sleep now.
    sleep_request_ = true;
    if (btRigidBody* b = Live(record_); b && !isKinematic) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Forcing the state takes effect even where Bullet would refuse an ordinary change, as on
        // a body set never to deactivate.
        b->forceActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    sleep_request_ = false;
    if (btRigidBody* b = Live(record_); b && !isKinematic) b->activate(true);
}
// False for a kinematic body or one outside the world, even after Sleep.
bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(record_);
    return b && !isKinematic && !b->isActive();
}

std::string Rigidbody::Describe() const {
    glm::vec3 v = velocity();
    return Str(isKinematic ? "kinematic" : "dynamic", " ", mass, " kg, v=(", v.x, ", ", v.y, ", ", v.z, ")");
}

}  // namespace ts
