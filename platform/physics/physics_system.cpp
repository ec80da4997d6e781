/*
 * Mirrors the scene's bodies, colliders, wheels and joints into a Bullet world, steps it, and
 * reports touches and trigger visits to components. FixedStep sets the order: sync the scene,
 * step, write poses back, check joints, gather contacts and overlaps, then deliver events. The
 * records in PhysicsWorld are the shared state; components hold raw pointers to them, so the
 * Leaving methods must clear both sides at once. Transform versions tell poses written here from
 * moves made by other code. Callbacks can remove colliders and bodies in the middle of a delivery,
 * so state is updated before they run.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh.h"

namespace ts {

using namespace detail;

namespace {

// Contact points farther apart than this do not count as touching (Bullet keeps points a little
// before they touch and after they part).
constexpr float kTouchDistance = 0.01f;

// Stands in for Bullet's default, which multiplies: a ball of 0.8 on a floor of 0 would not bounce
// at all, while the larger value gives 0.8.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

bool LiveCollider(const Collider& c) {
    return !c.IsDestroying() && c.isActiveAndEnabled();
}
// A body has no enabled test here: an active game object is enough, unlike for colliders.
bool LiveBody(const Rigidbody& rb) {
    return !rb.IsDestroying() && rb.gameObject().activeInHierarchy();
}

// Pose of `t` in the frame of `body` (the body's own scale applied), by chaining local values so an
// unchanged hierarchy gives bit-identical results every step.
void PoseInBody(const Transform& t, const Transform& body, glm::vec3& pos, glm::quat& rot, glm::vec3& scale) {
    pos = glm::vec3(0.f);
    rot = glm::quat(1.f, 0.f, 0.f, 0.f);
    scale = glm::vec3(1.f);
    // Climbs from `t` and stops below `body`, whose rotation and position must stay out. A child
    // at (1,0,0) under a middle object at (0,2,0) with scale 2 gives (2,2,0). When `t` is the body
    // itself the loop does not run and the pose is the identity.
    for (const Transform* cur = &t; cur && cur != &body; cur = cur->parent()) {
        pos = cur->localPosition() + cur->localRotation() * (cur->localScale() * pos);
        rot = cur->localRotation() * rot;
        scale = cur->localScale() * scale;
    }
    // The Bullet body carries no scale, so the body's own is multiplied in here: with a scale of 3
    // the example's (2,2,0) becomes (6,6,0).
    glm::vec3 body_scale = body.lossyScale();
    pos *= body_scale;
    scale *= body_scale;
}

// A rough volume, used just to weigh the colliders when RebuildBody works out a centre of mass.
float ShapeVolume(const ChildDesc& d) {
    glm::vec3 s = glm::abs(d.scale);
    switch (d.desc.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 v = glm::abs(d.desc.size) * s;
            return v.x * v.y * v.z;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            // The largest scale axis sets the radius: 0.5 under scale (1,2,1) counts as 1, a
            // volume of about 4.19. A capsule is weighed by its radius alone, as a sphere.
            return 4.f / 3.f * 3.14159265f *
                   std::pow(std::abs(d.desc.radius) * std::max(s.x, std::max(s.y, s.z)), 3.f);
        case ColliderShape::Kind::Mesh:
            if (d.desc.mesh) {
                // A mesh is weighed by its bounding box, so an open or hollow one still gets a
                // weight.
                glm::vec3 v = d.desc.mesh->bounds().size() * s;
                return std::abs(v.x * v.y * v.z);
            }
            return 0.f;
    }
    return 0.f;
}

// Centre in the body's frame, the scale applied before the rotation. A mesh has its bounds'
// centre, since its vertices carry their own offset.
glm::vec3 ShapeCenter(const ChildDesc& d) {
    glm::vec3 c = d.desc.center;
    if (d.desc.kind == ColliderShape::Kind::Mesh && d.desc.mesh) c = d.desc.mesh->bounds().center;
    return d.position + d.rotation * (c * d.scale);
}

// Calls `fn` on the components of the collider's object and of its parents up to the body's
// object, so a script on a car hears of a touch on a bumper below it. Without a body only the
// collider's own object is told.
template <typename Fn>
void ForReceivers(Collider& c, Fn&& fn) {
    Rigidbody* rb = c.attachedRigidbody();
    GameObject* stop = rb ? &rb->gameObject() : &c.gameObject();
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (!o.IsDestroying() && o.activeInHierarchy())
            for (size_t i = 0; i < o.components().size(); ++i) {
                // The size is read anew on each turn and the component fetched by index, because a
                // callback may add components and so invalidate iterators.
                Component* comp = o.components()[i].get();
                if (!comp->IsDestroying()) fn(*comp);
            }
        // Tested after the components have been called, so the body's own object is told as well.
        if (&o == stop) break;
    }
}

// Gathers the objects whose broadphase boxes meet the query box. `out` must be set before use; it
// is appended to, not cleared.
struct CollectCallback : public btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Confirms a trigger overlap with the narrow phase and notes which compound children touch.
struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other = nullptr;
    std::vector<int> children;
    bool any = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int index0,
                             const btCollisionObjectWrapper* b, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0.f;
        any = true;
        // Bullet may put `other` on either side; the index has to come from its side to name its
        // child.
        int index = a->getCollisionObject() == other ? index0 : index1;
        if (std::find(children.begin(), children.end(), index) == children.end()) children.push_back(index);
        return 0.f;
    }
};

enum class Phase { Enter, Stay, Exit };

}  // namespace

namespace detail {

PhysicsWorld::PhysicsWorld() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(btVector3(0.f, -9.81f, 0.f));
    // Static objects' boxes are refreshed only when they move.
    world->setForceUpdateAllAabbs(false);
    // This callback is a global in Bullet, so it applies to each world in the process, not just
    // this one.
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    // The final `true` registers a pre-tick callback, so wheel forces are in place before the
    // solver runs. The user info is this object's address, which means a PhysicsWorld must stay
    // where it was made.
    world->setInternalTickCallback(
        [](btDynamicsWorld* dynamics, btScalar dt) {
            auto* self = static_cast<PhysicsWorld*>(dynamics->getWorldUserInfo());
            // The flag is cleared on all cars before it is set, in separate passes. In a single
            // pass an undriven wheel could clear what a driven wheel of the same car had just set.
            for (WheelAction* wheel : self->wheel_order)
                if (wheel->car && wheel->car->record_) wheel->car->record_->driven = false;
            for (WheelAction* wheel : self->wheel_order)
                if (wheel->car && wheel->car->record_ && wheel->wheel->motorTorque != 0.f)
                    wheel->car->record_->driven = true;
            // Each pass finishes for all wheels before the next begins, so no wheel grips until
            // the suspension of every wheel has been pushed.
            for (WheelAction* wheel : self->wheel_order) wheel->Suspend(dynamics, dt);
            for (WheelAction* wheel : self->wheel_order) wheel->PushSuspension(dt);
            for (WheelAction* wheel : self->wheel_order) wheel->Grip(dt);
        },
        this, true);
}

// Constraints leave first because they refer to bodies, then bodies and colliders leave while the
// world still exists. The record pointers are nulled for components that outlive this world.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [joint, rec] : joints)
        if (rec.constraint) world->removeConstraint(rec.constraint.get());
    for (auto& [rb, rec] : bodies) {
        if (rec->in_world) world->removeRigidBody(rec->body.get());
        rb->record_ = nullptr;
    }
    for (auto& [c, rec] : colliders) {
        if (rec->object) world->removeCollisionObject(rec->object.get());
        c->record_ = nullptr;
    }
    // The constraints are freed while the bodies they refer to are still alive; the world goes
    // next, before the shapes and objects it pointed to.
    joints.clear();
    world.reset();
}

Collider* ColliderOf(const btCollisionObject* object, int child_index) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kStaticObject:
        case kTriggerObject:
            // For both of these kinds the user pointer is a ColliderRecord; for a body object it
            // is a BodyRecord. The user index must be checked before the cast.
            return static_cast<ColliderRecord*>(object->getUserPointer())->collider;
        case kBodyObject: {
            auto* rec = static_cast<BodyRecord*>(object->getUserPointer());
            // The child index matches `children` one to one. The entry can be null when that
            // collider has left and the body has not been rebuilt yet.
            if (child_index >= 0 && child_index < static_cast<int>(rec->children.size()))
                return rec->children[child_index].collider;
            // With an index such as -1 no child is named, so the first collider still present
            // stands for the body.
            for (const ChildDesc& d : rec->children)
                if (d.collider) return d.collider;
            return nullptr;
        }
        default:
            return nullptr;
    }
}

// A trigger that rides on a body answers with that body, while a static collider answers null.
Rigidbody* BodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kBodyObject)
        return static_cast<BodyRecord*>(object->getUserPointer())->rigidbody;
    if (object->getUserIndex() == kTriggerObject)
        return static_cast<ColliderRecord*>(object->getUserPointer())->body;
    return nullptr;
}

}  // namespace detail

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(&engine), world_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

glm::vec3 PhysicsSystem::gravity() const {
    return ToGlm(world_->world->getGravity());
}
void PhysicsSystem::SetGravity(const glm::vec3& g) {
    world_->world->setGravity(ToBt(g));
}

void PhysicsSystem::SceneUnloading(Scene& scene) {
    // Unloading disables every component first, so only records the scene failed to report remain.
    // The scene is going: they leave without events.
    unloading_ = true;
    // Collected first, since ColliderLeaving erases from the map being walked.
    std::vector<Collider*> colliders;
    for (auto& [c, rec] : world_->colliders)
        if (&c->scene() == &scene) colliders.push_back(c);
    for (Collider* c : colliders) ColliderLeaving(*c);
    // Collected first for the same reason: BodyLeaving erases from the map of bodies.
    std::vector<Rigidbody*> bodies;
    for (auto& [rb, rec] : world_->bodies)
        if (&rb->scene() == &scene) bodies.push_back(rb);
    for (Rigidbody* rb : bodies) BodyLeaving(*rb);
    unloading_ = false;
}

// --- keeping the world in step with the scene ----------------------------------------------------

namespace {

void PlaceOwnObject(ColliderRecord& rec) {
    Transform& t = rec.collider->transform();
    glm::quat rot = t.rotation();
    // Mesh vertices already include their offset. Other shapes are built around their own centre,
    // so it is added to the pose here, scaled and turned.
    glm::vec3 center = rec.desc.kind == ColliderShape::Kind::Mesh ? glm::vec3(0.f) : rec.desc.center;
    rec.object->setWorldTransform(ToBt(t.position() + rot * (center * rec.scale), rot));
    // SyncScene compares this with the transform's version to see whether the object has moved
    // since.
    rec.pose_version = t.version();
}

// Keeps values in the range the solver expects: a friction of -1 becomes 0, and a bounciness of
// 1.5 becomes 1, so a bounce adds no energy.
void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& m) {
    object.setFriction(std::max(0.f, m.friction));
    object.setRestitution(std::clamp(m.bounciness, 0.f, 1.f));
}

}  // namespace

// Used by queries between steps. Two equal versions mean that no component came or went; changes
// that do not raise the version wait for the next fixed step.
void PhysicsSystem::SyncIfChanged() {
    if (synced_structure_ != StructureVersion()) SyncScene();
}

void PhysicsSystem::SyncScene() {
    // Taken before the work starts, so a change made by a callback during the sync leaves the
    // versions different and is picked up next time.
    synced_structure_ = StructureVersion();
    PhysicsWorld& w = *world_;
    btDiscreteDynamicsWorld& bw = *w.world;
    Scene* scenes[2] = {&engine_->activeScene(), &engine_->persistentScene()};

    // Bodies come before colliders, since a collider adds itself to its body's `pending` list
    // through the body's record. Wheels and joints come last, as they need bodies that are placed
    // and in the world.
    w.live_bodies.clear();
    for (Scene* scene : scenes)
        for (Rigidbody* rb : scene->Tracked<Rigidbody>()) {
            // An inactive or dying body gives up its record, joints and wheels at once.
            if (!LiveBody(*rb)) {
                if (w.bodies.count(rb)) BodyLeaving(*rb);
                continue;
            }
            // The look-up makes an empty slot for a body seen for the first time; the block below
            // fills it.
            auto& slot = w.bodies[rb];
            if (!slot) {
                slot = std::make_unique<BodyRecord>();
                slot->rigidbody = rb;
                slot->empty = std::make_unique<btEmptyShape>();
                // Placeholder mass, shape and inertia: PrepareBody sets the real mass and inertia
                // before the body is added to the world.
                btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, slot->empty.get(),
                                                              btVector3(1, 1, 1));
                slot->body = std::make_unique<btRigidBody>(info);
                slot->body->setUserIndex(kBodyObject);
                slot->body->setUserPointer(slot.get());
                // Bullet's defaults (0.8 m/s) would freeze a gently rocking car mid-bounce.
                slot->body->setSleepingThresholds(0.05f, 0.05f);
                rb->system_ = this;
                rb->record_ = slot.get();
            }
            // Refilled by the collider loop below, then compared with `children` to decide whether
            // the compound must be rebuilt.
            slot->pending.clear();
            w.live_bodies.push_back(rb);
        }

    // Raw pointers into the collider records, gathered anew so that a replaced record does not
    // linger here.
    w.triggers.clear();
    for (Scene* scene : scenes)
        for (Collider* c : scene->Tracked<Collider>()) {
            if (!LiveCollider(*c)) {
                if (c->record_) ColliderLeaving(*c);
                continue;
            }
            Rigidbody* rb = c->attachedRigidbody();
            ColliderShape desc = c->shape();
            // A solid collider on a body has no Bullet object of its own; it becomes one child of
            // the body's compound shape. A trigger keeps its own object even when it rides on a
            // body.
            if (!c->isTrigger && rb) {
                // It was static or a trigger until now, so its own object goes away first;
                // otherwise it would collide twice, once alone and once as part of the body.
                if (c->record_) {
                    ++w.static_generation;
                    if (c->record_->object) bw.removeCollisionObject(c->record_->object.get());
                    c->record_ = nullptr;
                    w.colliders.erase(c);
                }
                ChildDesc d;
                d.collider = c;
                d.desc = std::move(desc);
                // The pose is recomputed at each sync. A child moved within the body makes
                // `pending` differ, which leads to a rebuild.
                PoseInBody(c->transform(), rb->transform(), d.position, d.rotation, d.scale);
                d.material = c->material;
                rb->record_->pending.push_back(std::move(d));
                continue;
            }
            ColliderRecord* slot = c->record_;  // w.colliders[c], without the look-up
            // The scale is the transforms' as much as the pose is: unmoved since placed, unscaled too.
            const bool unmoved = slot && slot->object && c->transform().version() == slot->pose_version;
            glm::vec3 scale = unmoved ? slot->scale : c->transform().lossyScale();
            ObjectKind kind = c->isTrigger ? kTriggerObject : kStaticObject;
            // Only a new shape, scale or kind needs a new Bullet object. Changes of material or
            // pose are applied in place further down.
            if (!slot || slot->desc != desc || slot->scale != scale || slot->kind != kind) {
                // Remembered overlaps are matched by object address, and a new object may get the
                // address of a freed one. Raising the generation makes TestTrigger test them
                // again.
                ++w.static_generation;
                if (slot && slot->object) bw.removeCollisionObject(slot->object.get());
                auto rec = std::make_unique<ColliderRecord>();
                rec->collider = c;
                rec->kind = kind;
                rec->desc = desc;
                rec->scale = scale;
                rec->shape = MakeShape(desc, scale, false);
                if (rec->shape.shape) {
                    if (kind == kTriggerObject) {
                        // A ghost object without contact response overlaps things without pushing
                        // them.
                        rec->object = std::make_unique<btGhostObject>();
                        rec->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    } else {
                        rec->object = std::make_unique<btCollisionObject>();
                        rec->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                        // At rest, as Bullet keeps its own static bodies: the step neither refreshes
                        // its box (a move here does) nor runs its pairs with sleeping cars.
                        rec->object->setActivationState(ISLAND_SLEEPING);
                    }
                    rec->object->setCollisionShape(rec->shape.shape.get());
                    rec->object->setUserIndex(kind);
                    // The record's address stays the same when its owning pointer is moved into
                    // the map below, so it can be stored here already.
                    rec->object->setUserPointer(rec.get());
                    ApplyMaterial(*rec->object, c->material);
                    rec->material = c->material;
                    PlaceOwnObject(*rec);
                    // A trigger makes no pairs in Bullet (an empty mask): our own overlap pass
                    // after the step tests it against bodies only, never road triangles.
                    if (kind == kTriggerObject)
                        bw.addCollisionObject(rec->object.get(), btBroadphaseProxy::SensorTrigger, 0);
                    else
                        bw.addCollisionObject(
                            rec->object.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter);
                } else if (desc.kind == ColliderShape::Kind::Mesh) {
                    Log::Warn(Str("MeshCollider on '", c->gameObject().name(),
                                  "' has no triangles; it collides with nothing"));
                }
                // Stored even when no shape could be made. The unchanged description then matches
                // at the next sync, and the warning is not logged again each step.
                c->record_ = rec.get();
                w.colliders[c] = std::move(rec);
            }
            ColliderRecord& rec = *c->record_;
            // Refreshed at each sync because a trigger can come under another body without its
            // shape changing. Static colliders have null here.
            rec.body = rb;
            if (!rec.object) continue;
            // Reached by unchanged colliders too, so a new friction or bounciness takes effect
            // without a rebuild.
            if (rec.material != c->material) {
                ApplyMaterial(*rec.object, c->material);
                rec.material = c->material;
            }
            // The world does not refresh the boxes of static objects by itself, so a moved one
            // must have its box updated here or rays and bodies would look for it at its old
            // place.
            if (c->transform().version() != rec.pose_version) {
                PlaceOwnObject(rec);
                bw.updateSingleAabb(rec.object.get());
            }
            if (kind == kTriggerObject) {
                // A trigger that rides on a body moves with it every step; any other stays at rest,
                // its box refreshed above when code moves it.
                const int state = rb ? ACTIVE_TAG : ISLAND_SLEEPING;
                if (rec.object->getActivationState() != state) rec.object->forceActivationState(state);
                // Valid until the next sync. ColliderLeaving takes a record out sooner if its
                // collider goes.
                w.triggers.push_back(&rec);
            }
        }

    // The comparison is exact, which is why PoseInBody must give identical bits for an unmoved
    // child: rounding noise would rebuild the body each step and drop its contacts.
    for (Rigidbody* rb : w.live_bodies) {
        BodyRecord& rec = *rb->record_;
        if (rec.needs_rebuild || rec.pending != rec.children) RebuildBody(rec);
        PrepareBody(rec);
    }
    // Needs the centres of mass that RebuildBody has just settled.
    SyncWheels();
    SyncJoints();
    NoteRestingBodies();
}

void PhysicsSystem::NoteRestingBodies() {
    PhysicsWorld& w = *world_;
    w.resting_bodies.clear();
    for (Rigidbody* rb : w.live_bodies) {
        BodyRecord* rec = rb->record_;
        if (!rec || !rec->in_world) continue;
        auto* proxy = static_cast<btDbvtProxy*>(rec->body->getBroadphaseHandle());
        // Bullet's tree broadphase marks a proxy with STAGECOUNT once it has gone some steps
        // without an update and sits in the fixed set. RaycastBodies does not walk that set, so
        // such bodies are listed here. A sync or a step can move proxies between sets, so both end
        // by refreshing the list.
        if (proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT) w.resting_bodies.push_back(rec->body.get());
    }
}

// Makes a new compound shape from `pending`. The body is left out of the world; PrepareBody must
// follow to set its mass, place it and add it again.
void PhysicsSystem::RebuildBody(BodyRecord& rec) {
    btDiscreteDynamicsWorld& bw = *world_->world;
    Rigidbody& rb = *rec.rigidbody;
    // Removing the body drops its cached contacts, which refer to children of the old shape.
    if (rec.in_world) {
        bw.removeRigidBody(rec.body.get());
        rec.in_world = false;
    }
    rec.needs_rebuild = false;
    rec.children = rec.pending;
    rec.child_shapes.clear();
    bool dynamic = !rb.isKinematic;

    // A centre of mass set by code wins over the computed one.
    if (rb.com_set_) {
        rec.com = rb.com_;
    } else {
        // Mean of the colliders' centres weighted by volume. A volume of 1 at x = 0 and one of 3
        // at x = 4 give (0 + 12) / 4 = 3.
        float total = 0.f;
        glm::vec3 sum(0.f);
        for (const ChildDesc& d : rec.children) {
            // The floor gives a flat or empty shape a tiny weight, so a body made of such shapes
            // alone still gets a centre and no division by zero.
            float v = std::max(ShapeVolume(d), 1e-9f);
            total += v;
            sum += ShapeCenter(d) * v;
        }
        rec.com = total > 0.f ? sum / total : glm::vec3(0.f);
    }

    // `false` leaves out the compound's own box tree; the children are then tested one by one.
    rec.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rec.children.size()));
    for (const ChildDesc& d : rec.children) {
        // For a dynamic body a mesh becomes its convex hull here, for a kinematic one it keeps its
        // triangles.
        ShapeInstance shape = MakeShape(d.desc, d.scale, dynamic);
        // A collider without a shape still takes a place, because ColliderOf uses Bullet's child
        // number as an index into `children`.
        if (!shape.shape) shape.shape = std::make_unique<btEmptyShape>();
        glm::vec3 center = d.desc.kind == ColliderShape::Kind::Mesh ? glm::vec3(0.f) : d.desc.center;
        // Bullet's body origin is the centre of mass, not the transform's position, so each child
        // is shifted back by it.
        rec.compound->addChildShape(ToBt(d.position + d.rotation * (center * d.scale) - rec.com, d.rotation),
                                    shape.shape.get());
        rec.child_shapes.push_back(std::move(shape));
    }
    // A body without colliders still moves under gravity and forces, with the empty shape.
    btCollisionShape* shape =
        rec.children.empty() ? static_cast<btCollisionShape*>(rec.empty.get()) : rec.compound.get();
    rec.body->setCollisionShape(shape);
    // Bullet keeps friction and restitution per object, so the first child's material holds for
    // the whole body.
    if (!rec.children.empty()) ApplyMaterial(*rec.body, rec.children.front().material);
    rec.applied_mass = -1.f;  // forces the mass and flags below
    rec.written_version = 0;  // re-place from the transform: the centre of mass may have moved
}

// Brings one body up to date before a step: mass and flags first, then pose, gravity, damping and
// axis locks, and finally queued forces. What was queued on the Rigidbody is used up by the end.
void PhysicsSystem::PrepareBody(BodyRecord& rec) {
    PhysicsWorld& w = *world_;
    btDiscreteDynamicsWorld& bw = *w.world;
    Rigidbody& rb = *rec.rigidbody;
    btRigidBody& b = *rec.body;
    float dt = w.last_dt;

    // Bullet picks a body's collision group when it is added, so a change between dynamic and
    // kinematic needs a removal and a new add. RebuildBody forces this path with an applied mass
    // of -1.
    if (rec.applied_mass != rb.mass || rec.applied_kinematic != rb.isKinematic || !rec.in_world) {
        if (rec.in_world) bw.removeRigidBody(&b);
        rec.in_world = false;
        // A mass of zero means immovable to Bullet, so a dynamic body gets at least 1e-4.
        float mass = rb.isKinematic ? 0.f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!rb.isKinematic) {
            // An empty shape offers no inertia, so a tenth of the mass stands on each axis: a 50
            // kg body gets 5.
            if (rec.children.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            else
                b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        b.setMassProps(mass, inertia);
        // Both flags are cleared first, since setMassProps marks a zero-mass body as static and a
        // kinematic one must be kinematic instead.
        int flags = b.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (rb.isKinematic) {
            b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must not fall asleep, or its later moves would go unnoticed by the
            // bodies it pushes.
            b.setActivationState(DISABLE_DEACTIVATION);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.setCollisionFlags(flags);
            b.forceActivationState(ACTIVE_TAG);
            // BodyLeaving stores the last velocities in these fields, so a body that was switched
            // off can carry on with them.
            b.setLinearVelocity(ToBt(rb.velocity_));
            b.setAngularVelocity(ToBt(rb.angular_velocity_));
        }
        // The world-space inertia is derived from the local one just set and is not refreshed by
        // setMassProps.
        b.updateInertiaTensor();
        rec.applied_mass = rb.mass;
        rec.applied_kinematic = rb.isKinematic;
        // Placed before it is added, so that its first box in the broadphase is at the right spot.
        // With a non-zero version the body keeps the pose Bullet has, as when just the mass
        // changed.
        if (rec.written_version == 0) {
            Transform& t = rb.transform();
            b.setWorldTransform(ToBt(t.position() + t.rotation() * rec.com, t.rotation()));
            b.setInterpolationWorldTransform(b.getWorldTransform());
        }
        bw.addRigidBody(&b);
        rec.in_world = true;
        // With an empty mask a body without colliders makes no pairs.
        if (rec.children.empty()) b.getBroadphaseProxy()->m_collisionFilterMask = 0;
    }

    Transform& t = rb.transform();
    // A requested move wins over a change of the transform. If just one of position and rotation
    // was asked for, the other comes from the transform.
    if (rb.has_move_position_ || rb.has_move_rotation_) {
        glm::vec3 p = rb.has_move_position_ ? rb.move_position_ : t.position();
        glm::quat q = rb.has_move_rotation_ ? rb.move_rotation_ : t.rotation();
        rb.has_move_position_ = rb.has_move_rotation_ = false;
        // From the transform's position to the centre of mass; WriteBack does the reverse.
        btTransform target = ToBt(p + q * rec.com, q);
        if (rb.isKinematic) {
            // Bullet derives the kinematic velocity from the last pose, so the body sweeps there.
            b.setWorldTransform(target);
        } else {
            b.setWorldTransform(target);
            b.setInterpolationWorldTransform(target);
            b.activate(true);
        }
        // The transform follows at once and its version is noted, so the next sync does not take
        // this for a move by other code.
        t.SetPositionAndRotation(p, q);
        rec.written_version = t.version();
        // Drops the old pose, so PreUpdate does not draw a slide from it to the new one.
        rec.has_prev = false;
    } else if (t.version() != rec.written_version) {
        btTransform target = ToBt(t.position() + t.rotation() * rec.com, t.rotation());
        b.setWorldTransform(target);
        if (!rb.isKinematic) {
            b.setInterpolationWorldTransform(target);
            b.activate(true);
            rec.has_prev = false;
        }
        rec.written_version = t.version();
        // Lets a query made before the next step find the body at its new place.
        bw.updateSingleAabb(&b);
    }

    // The flag tells Bullet to leave this body out when it hands out world gravity. Flag and
    // gravity are set together, and just when useGravity has changed.
    bool world_gravity = !(b.getFlags() & BT_DISABLE_WORLD_GRAVITY);
    if (!rb.useGravity && world_gravity) {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    } else if (rb.useGravity && !world_gravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(bw.getGravity());
    }
    // Bullet damps by (1 - d)^dt; this makes the step's factor 1 / (1 + drag·dt).
    auto damping = [dt](float drag) {
        // With drag 2 and dt 0.5 the wanted factor is 1 / (1 + 1) = 0.5. The formula gives d = 1 -
        // 2^-2 = 0.75, and Bullet's (1 - 0.75)^0.5 is 0.5 again.
        if (drag <= 0.f || dt <= 0.f) return 0.f;
        return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
    };
    // The step length is part of the formula, so a new dt also needs new values.
    if (rec.applied_drag != rb.drag || rec.applied_angular_drag != rb.angularDrag || rec.applied_drag_dt != dt) {
        b.setDamping(damping(rb.drag), damping(rb.angularDrag));
        rec.applied_drag = rb.drag;
        rec.applied_angular_drag = rb.angularDrag;
        rec.applied_drag_dt = dt;
    }
    // A set bit turns the factor of its axis to 0, and forces and impulses then have no effect
    // along or about that axis.
    uint32_t c = rb.constraints;
    b.setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    b.setAngularFactor(
        btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));

    if (!rb.isKinematic) {
        glm::vec3 zero(0.f);
        // Tested first because activate would wake a sleeping body at each step even with nothing
        // to apply. Bullet clears applied forces after the step, so they last for one step.
        if (rb.force_ != zero || rb.torque_ != zero || rb.impulse_ != zero || rb.angular_impulse_ != zero) {
            b.activate(true);
            b.applyCentralForce(ToBt(rb.force_));
            b.applyTorque(ToBt(rb.torque_));
            b.applyCentralImpulse(ToBt(rb.impulse_));
            b.applyTorqueImpulse(ToBt(rb.angular_impulse_));
        }
        // Comes after the forces, so a request to sleep wins over a push queued for the same step.
        if (rb.sleep_request_) {
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(ISLAND_SLEEPING);
        }
    }
    // Cleared for kinematic bodies as well; otherwise pushes would pile up and all be released
    // when the body turns dynamic.
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angular_impulse_ = glm::vec3(0.f);
    rb.sleep_request_ = false;
    // The speed the body would have without contacts, which GatherCollisions reports as the
    // approach speed. Falling at 5 m/s with a dt of 0.02 gives about 5.196.
    rec.step_velocity = ToGlm(b.getLinearVelocity()) +
                        (rb.useGravity && !rb.isKinematic ? ToGlm(bw.getGravity()) * dt : glm::vec3(0.f));
}

void PhysicsSystem::SyncWheels() {
    PhysicsWorld& w = *world_;
    Scene* scenes[2] = {&engine_->activeScene(), &engine_->persistentScene()};
    // Rebuilt at each sync. The tick callback runs the wheels in this order.
    w.wheel_order.clear();
    for (Scene* scene : scenes)
        for (WheelCollider* wheel : scene->Tracked<WheelCollider>()) {
            Rigidbody* car =
                wheel->IsDestroying() || !wheel->isActiveAndEnabled() ? nullptr : wheel->attachedRigidbody();
            BodyRecord* rec = car ? car->record_ : nullptr;
            // A wheel works only on a body that is in the world. Otherwise its action is dropped,
            // and a new one is made when the body is back.
            if (!rec || !rec->in_world) {
                if (w.wheels.count(wheel)) WheelLeaving(*wheel);
                continue;
            }
            // Made once and kept between syncs, so whatever the action remembers of the wheel
            // lasts from step to step.
            if (!wheel->action_) {
                auto& made = w.wheels[wheel];
                made = std::make_unique<WheelAction>(*this, *wheel);
                wheel->system_ = this;
                wheel->action_ = made.get();
            }
            WheelAction* slot = wheel->action_;
            glm::vec3 pos, scale;
            glm::quat rot;
            PoseInBody(wheel->transform(), car->transform(), pos, rot, scale);
            slot->car = car;
            // Relative to the centre of mass, like the children of the compound, and recomputed
            // here because that centre may have shifted.
            slot->local = ToBt(pos - rec->com, rot);
            slot->ready = true;
            w.wheel_order.push_back(slot);
        }
}

void PhysicsSystem::SyncJoints() {
    PhysicsWorld& w = *world_;
    btDiscreteDynamicsWorld& bw = *w.world;
    Scene* scenes[2] = {&engine_->activeScene(), &engine_->persistentScene()};
    // Null unless the body is live and in the world, so a constraint cannot be tied to a body
    // Bullet does not hold.
    auto body_in_world = [](Rigidbody* rb) -> btRigidBody* {
        if (!rb || !LiveBody(*rb) || !rb->record_ || !rb->record_->in_world) return nullptr;
        return rb->record_->body.get();
    };
    for (Scene* scene : scenes)
        for (Joint* j : scene->Tracked<Joint>()) {
            Rigidbody* ra = j->GetComponent<Rigidbody>();
            Rigidbody* rb = j->connectedBody.get();
            btRigidBody* a = body_in_world(ra);
            btRigidBody* b = body_in_world(rb);
            // No connected body means the joint holds on to the world. A connected body that is
            // set but not in the world is different: the joint must wait for it.
            bool live = !j->IsDestroying() && j->isActiveAndEnabled() && !j->broken_ && a && (!rb || b);
            auto it = w.joints.find(j);
            // An existing constraint is remade when either body is another one. Anchors, axis and
            // break force are read when it is made, so later changes to them have no effect until
            // then.
            if (it != w.joints.end() && (!live || it->second.a != ra || it->second.b != rb)) {
                bw.removeConstraint(it->second.constraint.get());
                w.joints.erase(it);
                it = w.joints.end();
            }
            if (!live || it != w.joints.end()) continue;
            j->system_ = this;
            // Bullet's shared immovable body stands for the world; its frame is taken as the
            // identity, so world positions serve as its local ones.
            btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
            btTransform wa = a->getWorldTransform();
            btTransform wb = b ? b->getWorldTransform() : btTransform::getIdentity();
            glm::vec3 anchor = ra->transform().TransformPoint(j->anchor);
            glm::vec3 anchor_b = anchor;
            // The given anchor is in the connected body's space, or in world space when there is
            // none. If it lies apart from the first anchor, the solver pulls the two together.
            if (!j->autoConfigureConnectedAnchor)
                anchor_b = rb ? rb->transform().TransformPoint(j->connectedAnchor) : j->connectedAnchor;
            // The hinge turns about the frames' Z axis.
            glm::vec3 axis = glm::normalize(ra->transform().TransformDirection(j->axis));
            btVector3 z = ToBt(axis), x, y;
            // Finds two directions at right angles to the axis. For a hinge axis of (1,0,0) they
            // are (0,1,0) and (0,0,1), and the three become the columns of the matrix below.
            btPlaneSpace1(z, x, y);
            btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
            // Both frames come from the same world basis, so the pose the bodies have now counts
            // as the joint's rest pose.
            btTransform frame_a = wa.inverse() * btTransform(basis, ToBt(anchor));
            btTransform frame_b = wb.inverse() * btTransform(basis, ToBt(anchor_b));
            std::unique_ptr<btTypedConstraint> constraint;
            switch (j->kind()) {
                case Joint::Kind::Fixed:
                    constraint = std::make_unique<btFixedConstraint>(*a, other, frame_a, frame_b);
                    break;
                case Joint::Kind::Ball:
                    // A ball joint has no orientation to hold, so it takes just the two pivot
                    // points.
                    constraint = std::make_unique<btPoint2PointConstraint>(*a, other, frame_a.getOrigin(),
                                                                           frame_b.getOrigin());
                    break;
                case Joint::Kind::Hinge:
                    constraint = std::make_unique<btHingeConstraint>(*a, other, frame_a, frame_b);
                    break;
            }
            // Bullet compares impulses, not forces: 1000 N over a step of 0.02 s is a threshold of
            // 20. An infinite force keeps Bullet's default, which does not break.
            if (std::isfinite(j->breakForce))
                constraint->setBreakingImpulseThreshold(std::max(0.f, j->breakForce) * w.last_dt);
            // Makes Bullet record the applied impulse that CheckJoints reads.
            constraint->enableFeedback(true);
            bw.addConstraint(constraint.get(), !j->enableCollision);
            // Sleeping bodies would not feel the new joint until something else woke them.
            a->activate(true);
            if (b) b->activate(true);
            w.joints[j] = JointRecord{std::move(constraint), ra, rb};
        }
}

// Takes a collider out at once, without waiting for a sync: its own object goes, its place in a
// compound is emptied, and its touches and visits are handed on or ended. Both maps are up to date
// before the first callback, since a callback may lead back here.
void PhysicsSystem::ColliderLeaving(Collider& c) {
    PhysicsWorld& w = *world_;
    if (auto it = w.colliders.find(&c); it != w.colliders.end()) {
        c.record_ = nullptr;
        ++w.static_generation;
        if (it->second->object) w.world->removeCollisionObject(it->second->object.get());
        // The step's lists must not keep the record past its life.
        std::erase(w.triggers, it->second.get());
        w.colliders.erase(it);
    }
    for (auto& [rb, rec] : w.bodies)
        for (ChildDesc& d : rec->children)
            if (d.collider == &c) {
                // The entry stays with a null collider, so the numbers of the other children still
                // match Bullet's until the next sync rebuilds the body.
                d.collider = nullptr;
                rec->needs_rebuild = true;
            }
    // Deliver looks here before each callback, so a collider removed by an earlier one is not
    // named or called again.
    w.left.insert(&c);
    // Exits go out now, while the collider still exists.
    // The same for touches: another collider of the body carries on, else the touch ends now.
    std::vector<ColliderPair> collisions;
    // Touches without this collider are left alone.
    for (auto it = w.collision_pairs.begin(); it != w.collision_pairs.end();) {
        TouchRecord& touch = it->second;
        if (touch.a != &c && touch.b != &c) {
            ++it;
            continue;
        }
        // Finds who carries the touch on: the same collider if it is not the one leaving, else
        // another live one of its body. A side without a body has no one to take over.
        auto carry_on = [&](Collider* named, Rigidbody* body) -> Collider* {
            if (named != &c) return named;
            return body ? OtherLiveCollider(*body, c) : nullptr;
        };
        Collider* a = carry_on(touch.a, touch.body_a);
        Collider* b = carry_on(touch.b, touch.body_b);
        if (a && b) {
            touch.a = a;
            touch.b = b;
            ++it;
        } else {
            // Keeps the names the touch had, the leaving collider among them, so the exit names
            // the same pair as the earlier events.
            collisions.emplace_back(touch.a, touch.b);
            it = w.collision_pairs.erase(it);
        }
    }
    // A body stays inside while another of its colliders is there: the visit goes on under that
    // collider's name, and the next step confirms it or sends the exit.
    std::vector<std::pair<TriggerKey, TriggerVisit>> triggers;
    for (auto it = w.trigger_pairs.begin(); it != w.trigger_pairs.end();) {
        auto& [key, visit] = *it;
        if (key.first != &c && visit.other != &c) {
            ++it;
            continue;
        }
        // Only the visitor can be replaced. When the trigger itself leaves, its visits end.
        if (key.first != &c && visit.body)
            if (Collider* next = OtherLiveCollider(*visit.body, c)) {
                visit.other = next;
                ++it;
                continue;
            }
        triggers.emplace_back(key, visit);
        it = w.trigger_pairs.erase(it);
    }
    // These exits carry no contacts, impulse or velocity. Each side is told of the other.
    for (const ColliderPair& pair : collisions) {
        Collision seen_by_first, seen_by_second;
        seen_by_first.collider = pair.second;
        seen_by_first.rigidbody = pair.second->attachedRigidbody();
        seen_by_first.gameObject = &pair.second->gameObject();
        seen_by_second.collider = pair.first;
        seen_by_second.rigidbody = pair.first->attachedRigidbody();
        seen_by_second.gameObject = &pair.first->gameObject();
        ForReceivers(*pair.first, [&](Component& r) { r.OnCollisionExit(seen_by_first); });
        ForReceivers(*pair.second, [&](Component& r) { r.OnCollisionExit(seen_by_second); });
    }
    for (const auto& entry : triggers) {
        // Named copies: a lambda cannot capture a structured binding on every compiler we build with.
        Collider* trigger = entry.first.first;
        Collider* other = entry.second.other;
        ForReceivers(*trigger, [&](Component& r) { r.OnTriggerExit(*other); });
        ForReceivers(*other, [&](Component& r) { r.OnTriggerExit(*trigger); });
    }
}

// Picks the first live collider of the body in child order, or null when the body itself is no
// longer live, so touches do not live on under a body that is going.
Collider* PhysicsSystem::OtherLiveCollider(Rigidbody& body, const Collider& except) const {
    auto it = world_->bodies.find(&body);
    if (it == world_->bodies.end() || !LiveBody(body)) return nullptr;
    for (const ChildDesc& d : it->second->children)
        if (d.collider && d.collider != &except && LiveCollider(*d.collider)) return d.collider;
    return nullptr;
}

// Removes a body with all that refers to it: joints and wheels, then the Bullet body, then its
// touches and visits. The joints must go first, because a constraint may not outlive the bodies it
// ties.
void PhysicsSystem::BodyLeaving(Rigidbody& rb) {
    PhysicsWorld& w = *world_;
    auto it = w.bodies.find(&rb);
    if (it == w.bodies.end()) return;
    BodyRecord& rec = *it->second;
    for (auto j = w.joints.begin(); j != w.joints.end();) {
        if (j->second.a == &rb || j->second.b == &rb) {
            w.world->removeConstraint(j->second.constraint.get());
            j = w.joints.erase(j);
        } else {
            ++j;
        }
    }
    for (auto wh = w.wheels.begin(); wh != w.wheels.end();) {
        if (wh->second->car == &rb) {
            // Out of the run order before the action is freed, because the tick callback walks
            // that list.
            std::erase(w.wheel_order, wh->second.get());
            wh->first->action_ = nullptr;
            wh = w.wheels.erase(wh);
        } else {
            ++wh;
        }
    }
    if (rec.in_world) {
        // Kept on the component for the next time PrepareBody adds the body to the world.
        rb.velocity_ = ToGlm(rec.body->getLinearVelocity());
        rb.angular_velocity_ = ToGlm(rec.body->getAngularVelocity());
        w.world->removeRigidBody(rec.body.get());
    }
    // RaycastBodies reads this list between steps, so it cannot wait for the next refresh.
    std::erase(w.resting_bodies, rec.body.get());
    rb.record_ = nullptr;
    // Gone from every list at once: the body may be freed before the next step rebuilds them.
    std::erase(w.live_bodies, &rb);
    // Frees the record, so `rec` must not be used below this line. The Rigidbody itself is still
    // there for the comparisons that follow.
    w.bodies.erase(it);
    // Its colliders are static from now on (or gone): its touches and visits end.
    std::vector<TouchRecord> touches;
    // Moved out to a list first, so that no callback runs while the map is being walked.
    for (auto t = w.collision_pairs.begin(); t != w.collision_pairs.end();) {
        if (t->second.body_a == &rb || t->second.body_b == &rb) {
            touches.push_back(t->second);
            t = w.collision_pairs.erase(t);
        } else {
            ++t;
        }
    }
    // The touches are already erased from the map; during an unload nobody is told of them.
    if (unloading_) touches.clear();
    for (const TouchRecord& t : touches) {
        Collision seen_by_a, seen_by_b;
        seen_by_a.collider = t.b;
        seen_by_a.rigidbody = t.body_b;
        seen_by_a.gameObject = &t.b->gameObject();
        seen_by_b.collider = t.a;
        seen_by_b.rigidbody = t.body_a;
        seen_by_b.gameObject = &t.a->gameObject();
        ForReceivers(*t.a, [&](Component& r) { r.OnCollisionExit(seen_by_a); });
        ForReceivers(*t.b, [&](Component& r) { r.OnCollisionExit(seen_by_b); });
    }
    std::vector<std::pair<TriggerKey, TriggerVisit>> exits;
    for (auto v = w.trigger_pairs.begin(); v != w.trigger_pairs.end();) {
        // Ends the visits this body was paying. Visits to a trigger that rides on it are keyed by
        // that trigger and stay.
        if (v->second.body == &rb) {
            exits.emplace_back(*v);
            v = w.trigger_pairs.erase(v);
        } else {
            ++v;
        }
    }
    if (unloading_) exits.clear();
    for (const auto& entry : exits) {
        // Named copies: a lambda cannot capture a structured binding on every compiler we build with.
        Collider* trigger = entry.first.first;
        Collider* other = entry.second.other;
        ForReceivers(*trigger, [&](Component& r) { r.OnTriggerExit(*other); });
        ForReceivers(*other, [&](Component& r) { r.OnTriggerExit(*trigger); });
    }
}

// Clears the run order and the wheel's own pointer before the action is freed.
void PhysicsSystem::WheelLeaving(WheelCollider& wheel) {
    PhysicsWorld& w = *world_;
    auto it = w.wheels.find(&wheel);
    if (it == w.wheels.end()) return;
    std::erase(w.wheel_order, it->second.get());
    wheel.action_ = nullptr;
    w.wheels.erase(it);
}

// Does nothing for a joint without a constraint, for instance one that was never live or has
// broken.
void PhysicsSystem::JointLeaving(Joint& joint) {
    PhysicsWorld& w = *world_;
    auto it = w.joints.find(&joint);
    if (it == w.joints.end()) return;
    w.world->removeConstraint(it->second.constraint.get());
    w.joints.erase(it);
}

// --- the step -------------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    PhysicsWorld& w = *world_;
    if (dt <= 0.f) return;
    // Set before the sync, because damping and the joints' breaking impulse are worked out from
    // it.
    w.last_dt = dt;
    SyncScene();
    // No sub-stepping: one Bullet step per fixed step keeps the world in time with FixedUpdate.
    w.world->stepSimulation(dt, 0, dt);
    NoteRestingBodies();
    // Must come before GatherTriggers, which places triggers riding on bodies by the transforms
    // written here. Deliver comes last, so that callbacks see the finished state.
    WriteBack();
    CheckJoints(dt);
    GatherCollisions();
    GatherTriggers();
    Deliver();
}

void PhysicsSystem::WriteBack() {
    PhysicsWorld& w = *world_;
    for (Rigidbody* rb : w.live_bodies) {
        BodyRecord* rec = rb->record_;
        // A kinematic body follows its transform, not the other way round.
        if (!rec || !rec->in_world || rb->isKinematic) continue;
        btRigidBody& b = *rec->body;
        // A sleeping body has not moved. Setting both poses equal stops the blending in PreUpdate,
        // and the transform is spared a write.
        if (!b.isActive() && rec->has_prev) {
            rec->prev_position = rec->position;
            rec->prev_rotation = rec->rotation;
            continue;
        }
        const btTransform& x = b.getWorldTransform();
        glm::quat rot = glm::normalize(ToGlm(x.getRotation()));
        // Undoes the shift to the centre of mass that PrepareBody applied.
        glm::vec3 pos = ToGlm(x.getOrigin()) - rot * rec->com;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(pos, rot);
        // Without this the next sync would take the step's own result for a move by other code and
        // wake the body each time.
        rec->written_version = t.version();
        // The first step after a jump has no earlier pose, so both are set alike and nothing is
        // blended.
        if (rec->has_prev) {
            rec->prev_position = rec->position;
            rec->prev_rotation = rec->rotation;
        } else {
            rec->prev_position = pos;
            rec->prev_rotation = rot;
        }
        rec->position = pos;
        rec->rotation = rot;
        rec->has_prev = true;
    }
}

void PhysicsSystem::CheckJoints(float dt) {
    PhysicsWorld& w = *world_;
    for (auto it = w.joints.begin(); it != w.joints.end();) {
        btTypedConstraint& c = *it->second.constraint;
        // Back from impulse to force: 20 over a step of 0.02 s is 1000 N. FixedStep has already
        // refused a dt of zero.
        it->first->current_force_ = std::abs(c.getAppliedImpulse()) / dt;
        // Bullet switches a constraint off when its impulse passes the threshold.
        if (!c.isEnabled()) {
            // SyncJoints checks this flag, so the joint is not made again at the next sync.
            it->first->broken_ = true;
            Log::Info(Str("joint on '", it->first->gameObject().name(), "' broke"));
            w.world->removeConstraint(&c);
            it = w.joints.erase(it);
        } else {
            ++it;
        }
    }
}

// Turns Bullet's contact manifolds into one entry per touching pair, a side being a whole body or
// a static collider. Deliver compares these entries with the last step's.
void PhysicsSystem::GatherCollisions() {
    PhysicsWorld& w = *world_;
    w.collision_index.clear();
    w.collisions.clear();
    int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() == kTriggerObject || o1->getUserIndex() == kTriggerObject) continue;
        // Neither side can be pushed, so such a pair is not reported.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Rigidbody* b0 = BodyOf(o0);
            Rigidbody* b1 = BodyOf(o1);
            // A side is known by its body if it has one, else by its collider, so two colliders of
            // a car on the same road collider make one touch.
            const void* e0 = b0 ? static_cast<const void*>(b0) : c0;
            const void* e1 = b1 ? static_cast<const void*>(b1) : c1;
            if (e0 == e1) continue;
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // towards o0
            // Bullet may name the two sides in either order. Sorting by address gives the pair one
            // key from step to step, and a, b, the bodies and the normal are swapped along with
            // it.
            bool swap = e1 < e0;
            TouchKey key = swap ? TouchKey(e1, e0) : TouchKey(e0, e1);
            // Holds a position in `collisions`, so later contacts of the pair find their entry
            // while the vector keeps the order of discovery.
            auto [it, inserted] = w.collision_index.try_emplace(key, w.collisions.size());
            if (inserted) {
                PhysicsWorld::CollisionData data;
                data.key = key;
                // The colliders of the first contact stand for the pair; the later contacts name
                // their own in `contacts`.
                data.a = swap ? c1 : c0;
                data.b = swap ? c0 : c1;
                data.body_a = swap ? b1 : b0;
                data.body_b = swap ? b0 : b1;
                w.collisions.push_back(std::move(data));
            }
            PhysicsWorld::CollisionData& data = w.collisions[it->second];
            glm::vec3 n = swap ? -normal : normal;  // towards a
            ContactPoint cp;
            // Halfway between the two surfaces, which may overlap or stand a little apart.
            cp.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            cp.normal = n;
            cp.separation = pt.getDistance();
            cp.thisCollider = swap ? c1 : c0;
            cp.otherCollider = swap ? c0 : c1;
            if (data.contacts.empty()) {
                // The approach speed, as it was before the solver stopped it.
                auto point_velocity = [&](const btCollisionObject* o) {
                    // Anything that is not a body counts as standing still.
                    if (o->getUserIndex() != kBodyObject) return glm::vec3(0.f);
                    return static_cast<const BodyRecord*>(o->getUserPointer())->step_velocity;
                };
                glm::vec3 v0 = point_velocity(o0), v1 = point_velocity(o1);
                // The speed of b as seen from a. Without a swap a is o0, so with a at rest and b
                // moving at (0,-5,0) the result is (0,-5,0).
                data.relative_velocity = swap ? v0 - v1 : v1 - v0;
            }
            data.contacts.push_back(cp);
            // Sum over the contact points of the push on a; the normal impulses only, without
            // friction.
            data.impulse_on_a += n * pt.getAppliedImpulse();
        }
    }
}

void PhysicsSystem::GatherTriggers() {
    PhysicsWorld& w = *world_;
    // Cleared before the early return, so that when the last trigger goes its remaining visits
    // still count as ended.
    w.trigger_now.clear();
    w.trigger_order.clear();
    if (w.triggers.empty()) return;
    CollectCallback collect;
    collect.out = &w.candidates;
    for (ColliderRecord* rec : w.triggers) {
        // A trigger riding on a body follows it to the pose the step just wrote.
        if (rec->body) PlaceOwnObject(*rec);
        btVector3 lo, hi;
        // Computed from the shape, because the broadphase's box may be older than the pose set
        // above.
        rec->object->getCollisionShape()->getAabb(rec->object->getWorldTransform(), lo, hi);
        // Bodies, by their boxes as the step left them (the broadphase's are a step behind).
        for (Rigidbody* rb : w.live_bodies) {
            BodyRecord* body = rb->record_;
            // A trigger does not report the body it rides on, and a body without colliders has
            // nothing to touch it with.
            if (!body || !body->in_world || body->children.empty() || rb == rec->body) continue;
            btVector3 body_lo, body_hi;
            body->body->getCollisionShape()->getAabb(body->body->getWorldTransform(), body_lo, body_hi);
            // The boxes rule out most pairs before the costly exact test.
            if (TestAabbAgainstAabb2(lo, hi, body_lo, body_hi)) TestTrigger(*rec, *body->body);
        }
        // Static things only for a trigger that moves with a body: two static things never report.
        if (!rec->body) continue;
        w.candidates.clear();
        w.broadphase.aabbTest(lo, hi, collect);
        // TestTrigger marks the memos it uses. Those left unmarked belong to objects no longer
        // near and are dropped below, so the list stays as short as the neighbourhood.
        for (StaticOverlap& memo : rec->static_overlaps) memo.seen = false;
        for (btCollisionObject* other : w.candidates)
            if (other->getUserIndex() == kStaticObject) TestTrigger(*rec, *other, true);
        std::erase_if(rec->static_overlaps, [](const StaticOverlap& memo) { return !memo.seen; });
    }
}

// Runs the exact test between a trigger and one object and notes a visit if they touch. With
// `still_other` set, the answer is remembered and used again while neither side changes.
void PhysicsSystem::TestTrigger(ColliderRecord& trigger, const btCollisionObject& other, bool still_other) {
    PhysicsWorld& w = *world_;
    OverlapCallback overlap;
    overlap.other = &other;
    StaticOverlap* memo = nullptr;
    if (still_other) {
        for (StaticOverlap& m : trigger.static_overlaps)
            if (m.other == &other) memo = &m;
        if (!memo) {
            memo = &trigger.static_overlaps.emplace_back();
            memo->other = &other;
            // Matches no current generation, since making the static object has already raised the
            // counter, so a new memo is tested at least once.
            memo->generation = 0;
        }
        memo->seen = true;
    }
    const btTransform& trigger_pose = trigger.object->getWorldTransform();
    // The poses must be exactly equal and no static object may have come or gone since. A parked
    // car's trigger then costs a few comparisons per wall instead of a shape test.
    if (memo && memo->generation == w.static_generation && memo->trigger_pose == trigger_pose &&
        memo->other_pose == other.getWorldTransform()) {
        overlap.any = memo->any;
        overlap.children = memo->children;
    } else {
        // Bullet's interface wants a non-const object here, hence the cast.
        w.world->contactPairTest(trigger.object.get(), const_cast<btCollisionObject*>(&other), overlap);
        if (memo) {
            memo->generation = w.static_generation;
            memo->trigger_pose = trigger_pose;
            memo->other_pose = other.getWorldTransform();
            memo->any = overlap.any;
            memo->children = overlap.children;
        }
    }
    if (!overlap.any) return;
    Rigidbody* body = other.getUserIndex() == kBodyObject ? BodyOf(&other) : nullptr;
    Collider* first = nullptr;
    // The first touching child that still has a collider names the visit; the others touch under
    // the same key.
    for (int index : overlap.children)
        if (Collider* c = ColliderOf(&other, index)) {
            first = c;
            break;
        }
    if (!first) return;
    // Keyed by the body where there is one, so passing from one of its colliders to another goes
    // on as the same visit, not as an exit and an enter.
    TriggerKey key(trigger.collider, body ? static_cast<const void*>(body) : first);
    TriggerVisit visit{first, body};
    // The collider named when the visit began keeps being named while it still touches.
    if (auto last = w.trigger_pairs.find(key); last != w.trigger_pairs.end())
        for (int index : overlap.children)
            if (ColliderOf(&other, index) == last->second.other) visit.other = last->second.other;
    // A second find under the same key is ignored. The order is kept apart from the lookup, so
    // events go out as the overlaps were found.
    if (w.trigger_now.emplace(key, visit).second) w.trigger_order.push_back(key);
}

// Compares this step's pairs with the last step's and calls the components: new pairs enter, known
// ones stay, missing ones exit. Exits go out before enters and stays, collisions before triggers.
void PhysicsSystem::Deliver() {
    PhysicsWorld& w = *world_;
    // Starts empty; ColliderLeaving fills it when a callback of this delivery removes a collider.
    w.left.clear();
    auto gone = [&](Collider* c) { return w.left.count(c) > 0; };

    // Exits and phases are worked out here, while the old maps still hold the last step.
    std::vector<ColliderPair> collision_exits;
    for (auto& [key, touch] : w.collision_pairs)
        if (!w.collision_index.count(key)) collision_exits.emplace_back(touch.a, touch.b);
    std::vector<std::pair<TriggerKey, TriggerVisit>> trigger_exits;
    for (const auto& [key, visit] : w.trigger_pairs)
        if (!w.trigger_now.count(key)) trigger_exits.emplace_back(key, visit);
    // Fixed in advance, because after the maps are replaced below each current pair would look
    // like a known one.
    std::vector<Phase> collision_phase(w.collisions.size());
    for (size_t i = 0; i < w.collisions.size(); ++i)
        collision_phase[i] =
            w.collision_pairs.count(w.collisions[i].key) ? Phase::Stay : Phase::Enter;
    std::vector<Phase> trigger_phase(w.trigger_order.size());
    for (size_t i = 0; i < w.trigger_order.size(); ++i)
        trigger_phase[i] = w.trigger_pairs.count(w.trigger_order[i]) ? Phase::Stay : Phase::Enter;

    // The new state is in place before any callback, so a callback that removes a collider finds it.
    w.collision_pairs.clear();
    for (const auto& data : w.collisions) w.collision_pairs[data.key] = TouchRecord{data.a, data.b, data.body_a, data.body_b};
    w.trigger_pairs = w.trigger_now;

    // Builds what one side is told. The gathered data is seen from a, so for b the normals,
    // impulse and velocity change sign and the two colliders trade places. An exit passes no data
    // and keeps the defaults.
    auto collision_for = [](Collider* other, const PhysicsWorld::CollisionData* data, bool flip) {
        Collision c;
        c.collider = other;
        c.rigidbody = other->attachedRigidbody();
        c.gameObject = &other->gameObject();
        if (data) {
            c.relativeVelocity = flip ? -data->relative_velocity : data->relative_velocity;
            c.impulse = flip ? -data->impulse_on_a : data->impulse_on_a;
            c.contacts = data->contacts;
            if (flip)
                for (ContactPoint& cp : c.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
        }
        return c;
    };

    for (const ColliderPair& pair : collision_exits) {
        // An earlier callback may have removed either collider, and ColliderLeaving has then sent
        // this step's news of it.
        if (gone(pair.first) || gone(pair.second)) continue;
        Collision to_first = collision_for(pair.second, nullptr, false);
        ForReceivers(*pair.first, [&](Component& r) { r.OnCollisionExit(to_first); });
        if (gone(pair.second)) continue;
        Collision to_second = collision_for(pair.first, nullptr, true);
        ForReceivers(*pair.second, [&](Component& r) { r.OnCollisionExit(to_second); });
    }
    for (size_t i = 0; i < w.collisions.size(); ++i) {
        const auto data = w.collisions[i];
        // The pair was live when gathered, but callbacks for earlier pairs may have ended it.
        if (gone(data.a) || gone(data.b)) continue;
        Collision to_a = collision_for(data.b, &data, false);
        if (collision_phase[i] == Phase::Enter)
            ForReceivers(*data.a, [&](Component& r) { r.OnCollisionEnter(to_a); });
        else
            ForReceivers(*data.a, [&](Component& r) { r.OnCollisionStay(to_a); });
        // Tested again, because a's own callbacks may have removed either side.
        if (gone(data.a) || gone(data.b)) continue;
        Collision to_b = collision_for(data.a, &data, true);
        if (collision_phase[i] == Phase::Enter)
            ForReceivers(*data.b, [&](Component& r) { r.OnCollisionEnter(to_b); });
        else
            ForReceivers(*data.b, [&](Component& r) { r.OnCollisionStay(to_b); });
    }
    for (const auto& [key, visit] : trigger_exits) {
        // The trigger comes first in the key, and the visitor is named as it was during the last
        // step.
        ColliderPair pair(key.first, visit.other);
        if (gone(pair.first) || gone(pair.second)) continue;
        ForReceivers(*pair.first, [&](Component& r) { r.OnTriggerExit(*pair.second); });
        // The trigger's components may have removed the visitor, or the trigger itself, in the
        // call just made.
        if (gone(pair.first) || gone(pair.second)) continue;
        ForReceivers(*pair.second, [&](Component& r) { r.OnTriggerExit(*pair.first); });
    }
    for (size_t i = 0; i < w.trigger_order.size(); ++i) {
        ColliderPair pair(w.trigger_order[i].first, w.trigger_now.at(w.trigger_order[i]).other);
        // Read once, so both sides hear the same kind of event.
        bool enter = trigger_phase[i] == Phase::Enter;
        if (gone(pair.first) || gone(pair.second)) continue;
        ForReceivers(*pair.first, [&](Component& r) {
            enter ? r.OnTriggerEnter(*pair.second) : r.OnTriggerStay(*pair.second);
        });
        // The same second check as for collisions: the trigger's side may have ended the visit.
        if (gone(pair.first) || gone(pair.second)) continue;
        ForReceivers(*pair.second, [&](Component& r) {
            enter ? r.OnTriggerEnter(*pair.first) : r.OnTriggerStay(*pair.first);
        });
    }
}

// Places interpolated bodies for drawing, between the last two step poses. What is shown therefore
// trails the simulation by up to one step.
void PhysicsSystem::PreUpdate() {
    PhysicsWorld& w = *world_;
    const Time& time = engine_->time();
    if (time.fixedDeltaTime <= 0.f) return;
    // The share of a step that has passed since the last one: 0.005 s left over from steps of 0.02
    // s gives 0.25, a quarter of the way from the previous pose to the latest.
    float alpha =
        std::clamp(static_cast<float>(time.fixedRemainder / time.fixedDeltaTime), 0.f, 1.f);
    for (Rigidbody* rb : w.live_bodies) {
        BodyRecord* rec = rb->record_;
        // Without has_prev there is no earlier pose to blend from, as after a jump.
        if (!rec || rb->interpolation != RigidbodyInterpolation::Interpolate || rb->isKinematic ||
            !rec->has_prev)
            continue;
        Transform& t = rb->transform();
        if (t.version() != rec->written_version) continue;  // moved by code since the step
        t.SetPositionAndRotation(glm::mix(rec->prev_position, rec->position, alpha),
                                 glm::slerp(rec->prev_rotation, rec->rotation, alpha));
        // Marks the blended pose as written here. Otherwise the next sync would see a moved
        // transform and pull the Bullet body back to the drawn pose.
        rec->written_version = t.version();
    }
}

}  // namespace ts
