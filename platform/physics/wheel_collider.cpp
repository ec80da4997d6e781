#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace ts {

using namespace detail;

namespace {

constexpr float kPi = 3.14159265358979f;
// Below this ground speed slip ratios are taken against it, so a wheel at rest has finite slip.
constexpr float kMinSlipSpeed = 1.f;
// Spin sub-steps keep a fast, light wheel stable against its tyre force.
constexpr float kSubStepSurfaceSpeed = 10.f;
constexpr int kMaxSubSteps = 4;
// Near standstill with no drive the tyre holds like static friction, so a parked car stays put
// instead of rolling away on solver noise.
constexpr float kCreepSpeed = 0.05f;

struct SuspensionRay : public btCollisionWorld::ClosestRayResultCallback {
    SuspensionRay(const btVector3& from, const btVector3& to, const btCollisionObject* car)
        : ClosestRayResultCallback(from, to), car(car) {
        // Bullet's default sub-simplex cast misses large boxes (ground slabs) now and then.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == car || object->getUserIndex() == kTriggerObject) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    const btCollisionObject* car;
    int child = -1;
};

float Sign(float x) {
    return x > 0.f ? 1.f : (x < 0.f ? -1.f : 0.f);
}

}  // namespace

namespace {
// The curve's largest value for a slip between `a` and `b`.
float BestGripBetween(const WheelFrictionCurve& curve, float a, float b) {
    float lo = std::min(std::abs(a), std::abs(b));
    const float hi = std::max(std::abs(a), std::abs(b));
    if (a * b < 0.f) lo = 0.f;
    if (lo <= curve.extremumSlip && hi >= curve.extremumSlip) return curve.Evaluate(curve.extremumSlip);
    return std::max(curve.Evaluate(lo), curve.Evaluate(hi));
}
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::abs(slip);
    float value;
    if (extremumSlip <= 0.f) {
        value = extremumValue;
    } else if (s < extremumSlip) {
        float x = s / extremumSlip;
        value = extremumValue * x * (2.f - x);  // rises steeply, flat at the extremum
    } else if (s < asymptoteSlip) {
        float x = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * x * x * (3.f - 2.f * x);
    } else {
        value = asymptoteValue;
    }
    return std::max(0.f, value * stiffness);
}

WheelCollider::~WheelCollider() {
    if (system_) system_->WheelLeaving(*this);
}

void WheelCollider::Awake() {
    system_ = &engine().System<PhysicsSystem>();
    suspension_length_ = std::max(0.f, suspensionDistance);
}
void WheelCollider::OnDisable() {
    if (system_) system_->WheelLeaving(*this);
    grounded_ = false;
}
void WheelCollider::OnDestroy() {
    if (system_) system_->WheelLeaving(*this);
}

float WheelCollider::rpm() const {
    return angular_velocity_ * 60.f / (2.f * kPi);
}
bool WheelCollider::isGrounded() const {
    return grounded_;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::GripTorque() const {
    if (!grounded_) return 0.f;
    return forwardFriction.Evaluate(forwardFriction.extremumSlip) * hit_.force * radius;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    position = t.position() - t.up() * suspension_length_;
    rotation = t.rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(spin_angle_, glm::vec3(1, 0, 0));
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

std::string WheelCollider::Describe() const {
    return Str(grounded_ ? "grounded" : "in the air", ", ", static_cast<int>(std::round(rpm())), " rpm");
}

namespace detail {

void WheelAction::updateAction(btCollisionWorld* world, btScalar dt) {
    Suspend(world, dt);
    PushSuspension(dt);
    Grip(dt);
}

void WheelAction::Suspend(btCollisionWorld* world, float dt) {
    WheelCollider& w = *wheel;
    touching = false;
    if (!ready || !car || !car->record_ || !car->record_->in_world || dt <= 0.f) return;
    btRigidBody& body = *car->record_->body;
    const float r = std::max(0.01f, w.radius);
    const float travel = std::max(0.f, w.suspensionDistance);
    const float inertia = std::max(1e-3f, 0.5f * std::max(w.mass, 0.1f) * r * r);
    if (w.motorTorque != 0.f) body.activate(true);
    // A sleeping car keeps its wheels as they were: pushing it would only wake it.
    if (!body.isActive()) return;

    btTransform pose = body.getWorldTransform() * local;
    btVector3 up = pose.getBasis().getColumn(1).normalized();
    btVector3 origin = pose.getOrigin();
    btVector3 to = origin - up * (travel + r);

    SuspensionRay ray(origin, to, &body);
    world->rayTest(origin, to, ray);

    auto free_spin = [&](float h) {
        w.angular_velocity_ += w.motorTorque * h / inertia;
        float brake = std::max(0.f, w.brakeTorque) * h / inertia;
        w.angular_velocity_ = std::abs(w.angular_velocity_) <= brake
                                  ? 0.f
                                  : w.angular_velocity_ - Sign(w.angular_velocity_) * brake;
    };

    if (!ray.hasHit()) {
        w.grounded_ = false;
        w.suspension_length_ = travel;
        free_spin(dt);
        w.spin_angle_ = std::fmod(w.spin_angle_ + w.angular_velocity_ * dt, 2.f * kPi);
        w.hit_ = WheelHit{};
        return;
    }

    ground_object = ray.m_collisionObject;
    ground_child = ray.child;
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ground_object));
    if (ground && (ground->isStaticOrKinematicObject() || ground->getInvMass() <= 0.f)) ground = nullptr;
    if (ground) ground->activate(true);

    float distance = ray.m_closestHitFraction * (travel + r);
    length = std::clamp(distance - r, 0.f, travel);
    float compression = travel - length;
    contact = ray.m_hitPointWorld;
    normal = ray.m_hitNormalWorld.normalized();

    auto relative_velocity = [&](const btVector3& at) {
        btVector3 v = body.getVelocityInLocalPoint(at - body.getCenterOfMassPosition());
        if (const btRigidBody* g = btRigidBody::upcast(ground_object))
            v -= g->getVelocityInLocalPoint(at - g->getCenterOfMassPosition());
        return v;
    };

    // Suspension: the spring is free at targetPosition along the travel; it pushes, never pulls.
    float free_compression = std::clamp(w.suspensionSpring.targetPosition, 0.f, 1.f) * travel;
    float compression_speed = -relative_velocity(contact).dot(up);
    load = std::max(0.f, w.suspensionSpring.spring * (compression - free_compression) +
                             w.suspensionSpring.damper * compression_speed);
    touching = true;
}

// Every wheel's load is measured before any pushes, so the order of the wheels does not tilt the car.
void WheelAction::PushSuspension(float dt) {
    if (!touching || !car || !car->record_ || !car->record_->in_world) return;
    btRigidBody& body = *car->record_->body;
    btVector3 up = (body.getWorldTransform().getBasis() * local.getBasis()).getColumn(1).normalized();
    body.applyImpulse(up * (load * dt), contact - body.getCenterOfMassPosition());
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ground_object));
    if (ground && !ground->isStaticOrKinematicObject() && ground->getInvMass() > 0.f)
        ground->applyImpulse(-up * (load * dt), contact - ground->getCenterOfMassPosition());
}

// Runs once every wheel of the car has pushed with its suspension, so each tyre sees the loads of all.
void WheelAction::Grip(float dt) {
    WheelCollider& w = *wheel;
    if (!touching || !car || !car->record_ || !car->record_->in_world) return;
    btRigidBody& body = *car->record_->body;
    const float r = std::max(0.01f, w.radius);
    const float inertia = std::max(1e-3f, 0.5f * std::max(w.mass, 0.1f) * r * r);
    btTransform pose = body.getWorldTransform() * local;
    btVector3 up = pose.getBasis().getColumn(1).normalized();
    btVector3 forward = pose.getBasis().getColumn(2).normalized();
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ground_object));
    if (ground && (ground->isStaticOrKinematicObject() || ground->getInvMass() <= 0.f)) ground = nullptr;
    btVector3 apply_at = contact + up * w.forceAppPointDistance;
    auto relative_velocity = [&](const btVector3& at) {
        btVector3 v = body.getVelocityInLocalPoint(at - body.getCenterOfMassPosition());
        if (const btRigidBody* g = btRigidBody::upcast(ground_object))
            v -= g->getVelocityInLocalPoint(at - g->getCenterOfMassPosition());
        return v;
    };
    auto push = [&](const btVector3& impulse, const btVector3& at) {
        body.applyImpulse(impulse, at - body.getCenterOfMassPosition());
        if (ground) ground->applyImpulse(-impulse, at - ground->getCenterOfMassPosition());
    };
    auto denominator = [&](const btVector3& at, const btVector3& dir) {
        float d = body.computeImpulseDenominator(at, dir);
        if (ground) d += ground->computeImpulseDenominator(at, dir);
        return d;
    };

    // Tyre axes on the ground plane.
    btVector3 steered = forward.rotate(up, w.steerAngle * kPi / 180.f);
    btVector3 fwd = steered - normal * normal.dot(steered);
    if (fwd.length2() < 1e-8f) fwd = forward;
    fwd.normalize();
    btVector3 side = normal.cross(fwd).normalized();

    // Rolling direction: motor, brake and tyre force share the wheel's spin, solved per sub-step so
    // the tyre never pushes past the point where wheel and road speeds match.
    float surface = std::abs(w.angular_velocity_) * r;
    int steps = std::clamp(static_cast<int>(std::ceil(surface / kSubStepSurfaceSpeed)), 1, kMaxSubSteps);
    float h = dt / steps;
    float forward_impulse = 0.f;
    float reported_slip = 0.f;
    float d_fwd = denominator(apply_at, fwd);
    float grip_cap = std::max(w.forwardFriction.Evaluate(w.forwardFriction.extremumSlip),
                              w.sidewaysFriction.Evaluate(w.sidewaysFriction.extremumSlip)) *
                     load * dt;
    for (int i = 0; i < steps; ++i) {
        float& omega = w.angular_velocity_;
        float v_long = relative_velocity(apply_at).dot(fwd);
        const float slip_before = (omega * r - v_long) / std::max(std::abs(v_long), kMinSlipSpeed);
        omega += w.motorTorque * h / inertia;
        float hold = !car->record_->driven && std::abs(v_long) < kCreepSpeed ? grip_cap / dt * r : 0.f;
        float brake = (std::max(0.f, w.brakeTorque) + hold) * h;  // angular impulse the brake can give
        float braked = std::abs(omega) * inertia <= brake ? 0.f : omega - Sign(omega) * brake / inertia;
        float slip = (braked * r - v_long) / std::max(std::abs(v_long), kMinSlipSpeed);
        reported_slip = slip;

        // Impulse that brings the surface speed to the road speed with the brake slipping...
        float dir = omega != 0.f ? Sign(omega) : Sign(v_long);
        float k = r * r / inertia + d_fwd;
        float j = (omega * r - dir * brake * r / inertia - v_long) / k;
        float after = omega - (j * r + dir * brake) / inertia;
        bool locked = false;
        if (dir != 0.f && after * dir < 0.f) {
            // ...or, when that would turn the wheel backwards, with the wheel held by the brake.
            j = -v_long / std::max(d_fwd, 1e-9f);
            after = 0.f;
            locked = true;
        }
        // The tyre's slip moves from where the sub-step began to where the torque alone would take
        // it; the grip it can give is the best the curve offers on the way. Taking the curve at the
        // far end only would let a torque the tyre can hold spin a wheel from rest past its peak.
        float limit = BestGripBetween(w.forwardFriction, slip_before, slip) * load * h;
        if (std::abs(j) > limit) {
            j = std::clamp(j, -limit, limit);
            float spun = omega - j * r / inertia;
            after = std::abs(spun) * inertia <= brake ? 0.f : spun - Sign(spun) * brake / inertia;
        } else if (locked) {
            after = 0.f;
        }
        omega = after;
        push(fwd * j, apply_at);
        forward_impulse += j;
    }

    // Sideways: stop the lateral slide within the grip left after the rolling force.
    btVector3 v = relative_velocity(apply_at);
    float v_lat = v.dot(side);
    float v_long = v.dot(fwd);
    float slip_angle = std::atan2(v_lat, std::max(std::abs(v_long), kMinSlipSpeed));
    float j_side = -v_lat / std::max(denominator(apply_at, side), 1e-9f);
    float side_limit = w.sidewaysFriction.Evaluate(slip_angle) * load * dt;
    float remaining = std::sqrt(std::max(0.f, grip_cap * grip_cap - forward_impulse * forward_impulse));
    side_limit = std::min(side_limit, remaining);
    j_side = std::clamp(j_side, -side_limit, side_limit);
    push(side * j_side, apply_at);

    w.grounded_ = true;
    w.suspension_length_ = length;
    w.spin_angle_ = std::fmod(w.spin_angle_ + w.angular_velocity_ * dt, 2.f * kPi);
    WheelHit& hit = w.hit_;
    hit.point = ToGlm(contact);
    hit.normal = ToGlm(normal);
    hit.forwardDir = ToGlm(fwd);
    hit.sidewaysDir = ToGlm(side);
    hit.force = load;
    hit.forwardSlip = reported_slip;
    hit.sidewaysSlip = slip_angle;
    hit.collider = ColliderOf(ground_object, ground_child);
}

}  // namespace detail

}  // namespace ts
