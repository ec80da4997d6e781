#pragma once
// The baseline of a real scene's physics frame: the scene's own Bullet world copied object by
// object into a plain Bullet world (the same shapes, poses, masses, friction and velocities) and
// stepped with nothing of ours in the way. Kinematic bodies (traffic) glide along their heading at
// a steady speed, as the scene's drivers move them. Every wheel becomes a wheel of Bullet's own
// ray-cast vehicle on the copied body: the same attach point, travel, radius, spring and damper,
// one suspension ray a step, drive and steering as the wheel had them when copied, and no rays
// while the body sleeps (as ours). Triggers are left out: Bullet has no cheaper sensor than our
// own overlap pass, so they belong to the scene's cost.

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/trigonometric.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts::bench {

// Bullet's ray-cast vehicle, resting with its body as our wheels do.
class BareVehicle : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, dt);
    }
};

// Suspension rays that skip their own car, as ours do.
class BareWheelRays : public btVehicleRaycaster {
  public:
    BareWheelRays(btDynamicsWorld& world, const btCollisionObject& car) : world_(&world), car_(&car) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* car)
                : ClosestRayResultCallback(a, b), car(car) {
                m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != car && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* car;
        } ray(from, to, car_);
        world_->rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    }

  private:
    btDynamicsWorld* world_;
    const btCollisionObject* car_;
};

class BareWorldCopy {
  public:
    explicit BareWorldCopy(Engine& engine, float step = 0.02f, float kinematic_speed = 9.f)
        : step_(step), speed_(kinematic_speed) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // As the scene's world: static boxes are refreshed only when they move.
        world_.setForceUpdateAllAabbs(false);
        PhysicsSystem* physics = engine.FindSystem<PhysicsSystem>();
        if (!physics) return;
        physics->SyncScene();
        btCollisionObjectArray& objects = physics->world().world->getCollisionObjectArray();
        std::unordered_map<const btCollisionObject*, btRigidBody*> copies;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* from = objects[i];
            if (from->getUserIndex() == detail::kTriggerObject) continue;
            btRigidBody* body = btRigidBody::upcast(from);
            if (!body || body->getInvMass() == 0.f) {
                bool kinematic = body && body->isKinematicObject();
                auto copy = std::make_unique<btRigidBody>(
                    btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, from->getCollisionShape()));
                copy->setWorldTransform(from->getWorldTransform());
                copy->setFriction(from->getFriction());
                if (kinematic) {
                    copy->setCollisionFlags(copy->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                    copy->setActivationState(DISABLE_DEACTIVATION);
                    kinematic_.push_back(copy.get());
                }
                world_.addRigidBody(copy.get());
                bodies_.push_back(std::move(copy));
                continue;
            }
            btVector3 inertia = body->getLocalInertia();
            auto copy = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                1.f / body->getInvMass(), nullptr, from->getCollisionShape(), inertia));
            copy->setWorldTransform(from->getWorldTransform());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            copy->setFriction(from->getFriction());
            copy->setSleepingThresholds(0.05f, 0.05f);
            copy->setActivationState(from->getActivationState());
            world_.addRigidBody(copy.get());
            copies[from] = copy.get();
            bodies_.push_back(std::move(copy));
        }
        CopyWheels(physics->world(), copies);
    }
    ~BareWorldCopy() {
        for (auto& vehicle : vehicles_) world_.removeAction(vehicle.get());
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void Step() {
        for (btRigidBody* body : kinematic_) {
            btTransform t = body->getWorldTransform();
            t.setOrigin(t.getOrigin() + t.getBasis().getColumn(2) * (speed_ * step_));
            body->getMotionState() ? body->getMotionState()->setWorldTransform(t) : body->setWorldTransform(t);
        }
        world_.stepSimulation(step_, 0, step_);
    }
    size_t objects() const { return bodies_.size(); }
    size_t wheels() const {
        size_t n = 0;
        for (const auto& vehicle : vehicles_) n += static_cast<size_t>(vehicle->getNumWheels());
        return n;
    }

  private:
    void CopyWheels(detail::PhysicsWorld& from,
                    const std::unordered_map<const btCollisionObject*, btRigidBody*>& copies) {
        std::unordered_map<btRigidBody*, BareVehicle*> vehicle_of;
        for (detail::WheelAction* action : from.wheel_order) {
            auto record = action->car ? from.bodies.find(action->car) : from.bodies.end();
            if (record == from.bodies.end()) continue;
            auto copy = copies.find(record->second->body.get());
            if (copy == copies.end()) continue;
            btRigidBody* chassis = copy->second;
            const WheelCollider& wheel = *action->wheel;
            const float mass = 1.f / chassis->getInvMass();
            BareVehicle*& vehicle = vehicle_of[chassis];
            if (!vehicle) {
                rays_.push_back(std::make_unique<BareWheelRays>(world_, *chassis));
                btRaycastVehicle::btVehicleTuning tuning;
                vehicles_.push_back(std::make_unique<BareVehicle>(tuning, chassis, rays_.back().get()));
                vehicle = vehicles_.back().get();
                vehicle->setCoordinateSystem(0, 1, 2);
                world_.addAction(vehicle);
            }
            // Bullet's suspension figures are per kilogram of chassis.
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = wheel.suspensionSpring.spring / mass;
            tuning.m_suspensionDamping = wheel.suspensionSpring.damper / mass;
            tuning.m_suspensionCompression = wheel.suspensionSpring.damper / mass;
            tuning.m_maxSuspensionTravelCm = wheel.suspensionDistance * 100.f;
            tuning.m_frictionSlip = wheel.forwardFriction.extremumValue;
            tuning.m_maxSuspensionForce = 1e6f;
            const btMatrix3x3& basis = action->local.getBasis();
            btWheelInfo& info = vehicle->addWheel(action->local.getOrigin(), basis * btVector3(0, -1, 0),
                                                  basis * btVector3(-1, 0, 0), wheel.suspensionDistance,
                                                  wheel.radius, tuning, false);
            info.m_engineForce = wheel.motorTorque / std::max(wheel.radius, 0.01f);
            info.m_brake = wheel.brakeTorque / std::max(wheel.radius, 0.01f) * step_;  // Bullet's is an impulse
            info.m_steering = glm::radians(wheel.steerAngle);
        }
    }

    float step_;
    float speed_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_;
    std::vector<std::unique_ptr<BareWheelRays>> rays_;
    std::vector<std::unique_ptr<BareVehicle>> vehicles_;
};

}  // namespace ts::bench
