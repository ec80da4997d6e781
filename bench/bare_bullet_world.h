#pragma once
// The baseline of a real scene's physics frame: the scene's own Bullet world copied object by
// object into a plain Bullet world (the same shapes, poses, masses, friction and velocities) and
// stepped with nothing of ours in the way. Kinematic bodies (traffic) glide along their heading at
// a steady speed, as the scene's drivers move them. Triggers are left out: Bullet has no cheaper
// sensor than our own overlap pass, so they belong to the scene's cost.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_system.h"

namespace ts::bench {

class BareWorldCopy {
  public:
    explicit BareWorldCopy(Engine& engine, float step = 0.02f, float kinematic_speed = 9.f)
        : step_(step), speed_(kinematic_speed) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        PhysicsSystem* physics = engine.FindSystem<PhysicsSystem>();
        if (!physics) return;
        physics->SyncScene();
        btCollisionObjectArray& objects = physics->world().world->getCollisionObjectArray();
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
            world_.addRigidBody(copy.get());
            bodies_.push_back(std::move(copy));
        }
    }
    ~BareWorldCopy() {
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

  private:
    float step_;
    float speed_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_;
};

}  // namespace ts::bench
