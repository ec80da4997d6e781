#pragma once
// The physics world of one engine, made by the first collider, body, wheel or joint that wakes.
//
// Each fixed step (after every FixedUpdate): the world picks up what changed in the scene (new,
// moved, reshaped, disabled or destroyed colliders and bodies), steps once by exactly the fixed
// delta time, writes dynamic bodies' poses to their transforms, then delivers the step's trigger
// and collision events to every component of both objects and of their parents up to the body's
// object. A collider that leaves (disabled, deactivated, destroyed) sends its exits at once, while
// it still exists. Interpolated bodies are placed between their last two steps before Update.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/engine_system.h"

class btCollisionObject;

namespace ts {

class Collider;
class Engine;
class Joint;
class Rigidbody;
class WheelCollider;
namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct PhysicsWorld;
}  // namespace detail

class PhysicsSystem : public EngineSystem {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    // Brings the world up to date with the scene now. Each fixed step does this once.
    void SyncScene();
    // What queries call: a sync only when objects were added, removed, (de)activated or
    // re-parented since the last one. Poses set by code between steps reach the world at the next
    // step, so ray casts in Update see the world as the last step left it, plus new objects.
    void SyncIfChanged();

    void FixedStep(float fixed_delta_time) override;
    void PreUpdate() override;
    void SceneUnloading(Scene& scene) override;

    // Called by the components.
    void ColliderLeaving(Collider& collider);
    void BodyLeaving(Rigidbody& body);
    void WheelLeaving(WheelCollider& wheel);
    void JointLeaving(Joint& joint);

    Engine& engine() const { return *engine_; }
    detail::PhysicsWorld& world() const { return *world_; }

  private:
    void RebuildBody(detail::BodyRecord& record);
    void PrepareBody(detail::BodyRecord& record);
    void SyncWheels();
    void SyncJoints();
    void WriteBack();
    void NoteRestingBodies();
    void CheckJoints(float dt);
    void GatherCollisions();
    void GatherTriggers();
    // `still_other`: a static thing, whose last answer holds while neither side moves.
    void TestTrigger(detail::ColliderRecord& trigger, const btCollisionObject& other, bool still_other = false);
    // Another collider of `body` still in play, if any.
    Collider* OtherLiveCollider(Rigidbody& body, const Collider& except) const;
    void Deliver();

    Engine* engine_;
    std::unique_ptr<detail::PhysicsWorld> world_;
    uint64_t synced_structure_ = 0;  // StructureVersion() at the last sync
    bool unloading_ = false;         // in SceneUnloading: bodies leave without events
};

}  // namespace ts
