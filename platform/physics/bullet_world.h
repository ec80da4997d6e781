#pragma once
// Private to platform/physics: the Bullet side of the world and the records that tie our
// components to Bullet objects. Nothing outside this folder includes it.

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace ts {
class Joint;
class Rigidbody;
class WheelCollider;
class PhysicsSystem;
}  // namespace ts

namespace ts::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet collision object stands for (its user index; the user pointer is the record).
enum ObjectKind : int { kStaticObject = 1, kTriggerObject = 2, kBodyObject = 3 };

// A copy of a mesh's triangles: Bullet reads them in place, and the render mesh may change.
struct TriangleData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// A Bullet shape for a collider, and what it was made from.
struct ShapeInstance {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<TriangleData> triangles;
};

// Builds the shape of `desc` scaled by `scale`, centred on the collider's origin (the centre offset
// is placed by the caller). Null for a shape that cannot be made (an empty mesh).
ShapeInstance MakeShape(const ColliderShape& desc, const glm::vec3& scale, bool dynamic);

// A riding trigger's last overlap test against one static thing, reused while neither has moved
// (a parked plane, a docked ferry): the test against a hillside's triangles is the costly part.
struct StaticOverlap {
    const btCollisionObject* other = nullptr;
    uint64_t generation = 0;  // PhysicsWorld::static_generation when tested
    btTransform trigger_pose, other_pose;
    bool any = false;
    std::vector<int> children;
    bool seen = false;  // a candidate at this step
};

// A static collider or a trigger: its own collision object.
struct ColliderRecord {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // for triggers: the body it rides on (moved with it)
    ObjectKind kind = kStaticObject;
    std::unique_ptr<btCollisionObject> object;
    ShapeInstance shape;
    ColliderShape desc;
    glm::vec3 scale{1.f};
    PhysicMaterial material;
    uint64_t pose_version = 0;
    std::vector<StaticOverlap> static_overlaps;  // a riding trigger's, see StaticOverlap
};

// One collider inside a body's compound shape, as it was when the compound was built.
struct ChildDesc {
    Collider* collider = nullptr;
    ColliderShape desc;
    glm::vec3 scale{1.f};
    glm::vec3 position{0.f};  // in the body object's frame
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    PhysicMaterial material;
    bool operator==(const ChildDesc&) const = default;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ChildDesc> children;
    std::vector<ChildDesc> pending;  // gathered by this step's sync
    bool needs_rebuild = true;
    std::vector<ShapeInstance> child_shapes;
    glm::vec3 com{0.f};  // centre of mass in the object's frame
    float applied_mass = -1.f;
    bool applied_kinematic = false;
    // The drags and step the body's damping was set for (-1: not yet).
    float applied_drag = -1.f, applied_angular_drag = -1.f, applied_drag_dt = -1.f;
    bool in_world = false;
    uint64_t written_version = 0;
    glm::vec3 prev_position{0.f}, position{0.f};
    glm::quat prev_rotation{1.f, 0.f, 0.f, 0.f}, rotation{1.f, 0.f, 0.f, 0.f};
    bool has_prev = false;
    glm::vec3 step_velocity{0.f};
    bool driven = false;  // some wheel on this body has motor torque this step  // linear velocity as the
                          // step began, before contacts resolved
};

struct JointRecord {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;  // null: the world
};

// The per-wheel action (see wheel_collider.cpp). The world runs the wheels at the start of each
// step, before gravity and contacts, so a car at rest reads zero velocity after the step.
struct WheelAction : public btActionInterface {
    WheelAction(PhysicsSystem& system, WheelCollider& wheel) : system(&system), wheel(&wheel) {}
    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}
    // The parts of updateAction: the suspension ray and spring, then the tyre.
    void Suspend(btCollisionWorld* world, float dt);
    void PushSuspension(float dt);
    void Grip(float dt);

    PhysicsSystem* system;
    WheelCollider* wheel;
    Rigidbody* car = nullptr;
    // The wheel's attach point and orientation in the car body's Bullet frame (centre of mass).
    btTransform local;
    bool ready = false;
    // This step's contact, between the two halves.
    bool touching = false;
    const btCollisionObject* ground_object = nullptr;
    int ground_child = -1;
    btVector3 contact, normal;
    float load = 0.f;
    float length = 0.f;
};

struct PairHash {
    template <typename A, typename B>
    size_t operator()(const std::pair<A*, B*>& p) const {
        return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
    }
};
using ColliderPair = std::pair<Collider*, Collider*>;

// A trigger is visited by an arrival: a body with all its colliders at once, or a collider that
// belongs to no body. The key is (trigger, the body or that collider).
using TriggerKey = std::pair<Collider*, const void*>;
struct TriggerVisit {
    Collider* other = nullptr;  // the visitor's collider the events name: the first one that touched
    Rigidbody* body = nullptr;  // the visitor's body, if it has one
};
using TriggerVisits = std::unordered_map<TriggerKey, TriggerVisit, PairHash>;

// Two things touching: each a body with all its colliders, or a collider without one; the lower
// address first. A car bumping a door touches it once, however many of its colliders meet it.
using TouchKey = std::pair<const void*, const void*>;
struct TouchRecord {
    Collider* a = nullptr;  // the colliders the events name, on the key's first and second side
    Collider* b = nullptr;
    Rigidbody* body_a = nullptr;
    Rigidbody* body_b = nullptr;
};

struct PhysicsWorld {
    PhysicsWorld();
    ~PhysicsWorld();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::unordered_map<Collider*, std::unique_ptr<ColliderRecord>> colliders;
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<WheelCollider*, std::unique_ptr<WheelAction>> wheels;
    std::vector<WheelAction*> wheel_order;  // creation order
    std::unordered_map<Joint*, JointRecord> joints;
    // What touched as of the last step.
    std::unordered_map<TouchKey, TouchRecord, PairHash> collision_pairs;
    TriggerVisits trigger_pairs;  // the visits as of the last step
    float last_dt = 0.02f;
    // Bumped whenever a static or trigger object is made or removed, so a remembered overlap never
    // outlives either side (a new object may take a freed one's address).
    uint64_t static_generation = 1;

    // Scratch state of one step, kept to avoid allocating every step.
    struct CollisionData {
        TouchKey key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Rigidbody* body_a = nullptr;
        Rigidbody* body_b = nullptr;
        std::vector<ContactPoint> contacts;  // seen from a
        glm::vec3 impulse_on_a{0.f};
        glm::vec3 relative_velocity{0.f};  // b's minus a's
    };
    std::vector<Rigidbody*> live_bodies;  // creation order
    // Bodies whose broadphase leaf sits among the static things' (Bullet moves a leaf that has not
    // moved for a while there): a query for bodies walks the moving leaves' tree and these, never
    // the whole city's static tree. Noted after each sync and step, the only times leaves move.
    std::vector<btCollisionObject*> resting_bodies;
    std::vector<ColliderRecord*> triggers;
    std::unordered_map<TouchKey, size_t, PairHash> collision_index;
    std::vector<CollisionData> collisions;
    std::vector<btCollisionObject*> candidates;
    TriggerVisits trigger_now;
    std::vector<TriggerKey> trigger_order;
    // Colliders that left while the step's events were being delivered: their events are dropped.
    std::unordered_set<Collider*> left;
};

// The collider a Bullet object (and compound child index) stands for; null if none.
Collider* ColliderOf(const btCollisionObject* object, int child_index);
Rigidbody* BodyOf(const btCollisionObject* object);

}  // namespace ts::detail
