/*
 * Answers ray, swept-sphere and overlap queries from the Bullet world. A query first brings that
 * world in step through Ready, refuses a null system or a zero length, and lets a Bullet callback
 * gather raw hits. Resolve or ColliderOf then turns a raw hit into a collider, and the layer mask
 * is tested on that collider afterwards, because one body's compound shape can hold children on
 * different layers. RaycastBodies takes no mask and walks the broadphase by itself. Results carry
 * raw pointers, so they last no longer than the colliders and bodies they name.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/mesh_raycast.h"

namespace ts {

using namespace detail;

namespace {

// Bullet needs a finite ray.
constexpr float kFarthest = 1e5f;

// The check compares structure versions, so it costs little when nothing was added or removed.
// When they differ, a whole SyncScene runs inside the query: it can hand queued forces to Bullet
// and send exit events for colliders that are no longer live. Null comes back when the engine has
// no physics system, and callers then report no hit.
PhysicsSystem* Ready(Engine& engine) {
    PhysicsSystem* system = engine.FindSystem<PhysicsSystem>();
    if (system) system->SyncIfChanged();
    return system;
}

// A hit in Bullet's terms, before a collider is known. `part` and `index` stay -1 when Bullet
// gives no local shape info, which Resolve reads as "no child named".
struct RawHit {
    const btCollisionObject* object = nullptr;
    float fraction = 0.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    int part = -1;
    int index = -1;
};

// Triggers sit in the broadphase with an empty mask (our own overlap pass tests them, Bullet makes
// no pairs for them), so the usual group test would refuse them: they are asked for by name.
template <typename Callback>
bool WantsObject(const Callback& cb, btBroadphaseProxy* proxy, bool triggers) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kTriggerObject) return triggers;
    // The qualified call skips virtual dispatch. A plain call would land in the override that
    // called this function and recurse without end.
    return cb.Callback::needsCollision(proxy);
}

// Gathers hits in whatever order Bullet meets them. m_closestHitFraction is never lowered from its
// initial 1, so a near hit does not cut off those behind it.
struct AllRayHits : public btCollisionWorld::RayResultCallback {
    // Bullet's default sub-simplex cast misses large boxes (ground slabs) now and then.
    AllRayHits() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    // World-space ends of the ray. They must be set before rayTest, because hit points are
    // interpolated between them.
    btVector3 from, to;
    bool triggers = false;
    std::vector<RawHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantsObject<RayResultCallback>(*this, proxy, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        RawHit h;
        h.object = r.m_collisionObject;
        h.fraction = r.m_hitFraction;
        // Bullet gives the normal either in world space or in the object's frame; the second kind
        // has to be turned by the object's rotation.
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = ToGlm(n.normalized());
        h.point = ToGlm(from.lerp(to, r.m_hitFraction));
        if (r.m_localShapeInfo) {
            h.part = r.m_localShapeInfo->m_shapePart;
            h.index = r.m_localShapeInfo->m_triangleIndex;
        }
        hits.push_back(h);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep every hit
    }
};

// The sweep's counterpart of AllRayHits: the closest fraction is left alone here too, so hits that
// the caller later filters out cannot hide the ones behind them.
struct AllSweepHits : public btCollisionWorld::ConvexResultCallback {
    bool triggers = false;
    std::vector<RawHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantsObject<ConvexResultCallback>(*this, proxy, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        RawHit h;
        h.object = r.m_hitCollisionObject;
        h.fraction = r.m_hitFraction;
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = ToGlm(n.normalized());
        // Despite the field's name, Bullet gives this point in world space, so it needs no
        // transform, unlike the normal.
        h.point = ToGlm(r.m_hitPointLocal);
        if (r.m_localShapeInfo) {
            h.part = r.m_localShapeInfo->m_shapePart;
            h.index = r.m_localShapeInfo->m_triangleIndex;
        }
        hits.push_back(h);
        return m_closestHitFraction;
    }
};

// Which collider a hit landed on. Compound children report their index with part -1; a triangle mesh
// reports its own part and triangle, which then belongs to the body's mesh collider.
Collider* Resolve(const RawHit& h, int& triangle) {
    triangle = -1;
    // Static and trigger objects belong to one collider, so no child index is needed. A part of 0
    // or more means that the index is a triangle.
    if (h.object->getUserIndex() != kBodyObject) {
        if (h.part >= 0) triangle = h.index;
        return ColliderOf(h.object, -1);
    }
    if (h.part == -1) return ColliderOf(h.object, h.index);
    auto* rec = static_cast<BodyRecord*>(h.object->getUserPointer());
    // The triangle's index has taken the place of the child's index, so the child is found by its
    // kind: the first one with a mesh shape whose collider has not left.
    for (const ChildDesc& d : rec->children)
        if (d.collider && d.desc.kind == ColliderShape::Kind::Mesh) {
            triangle = h.index;
            return d.collider;
        }
    return ColliderOf(h.object, -1);
}

// Triangle and UV of a mesh collider hit: from Bullet's triangle when it has one, else by a ray on
// the render mesh (the convex hull of a dynamic mesh collider has no triangles of its own).
void FillMeshHit(RaycastHit& hit, int triangle, const glm::vec3& origin, const glm::vec3& dir) {
    // Other collider kinds, and a mesh collider without a mesh, keep the default triangle of -1
    // and a zero UV.
    auto* mc = dynamic_cast<MeshCollider*>(hit.collider);
    if (!mc || !mc->sharedMesh) return;
    const Mesh& mesh = *mc->sharedMesh;
    glm::mat4 m = mc->transform().localToWorldMatrix();
    std::vector<uint32_t> all = mesh.AllTriangles();
    // Guards against an index beyond the mesh's current triangles: triangle 4 reads entries 12 to
    // 14, so at least 15 are needed. Otherwise the ray below decides.
    if (triangle >= 0 && static_cast<size_t>(triangle) * 3 + 2 < all.size()) {
        const auto& v = mesh.vertices();
        uint32_t i0 = all[triangle * 3], i1 = all[triangle * 3 + 1], i2 = all[triangle * 3 + 2];
        glm::vec3 a = glm::vec3(m * glm::vec4(v[i0], 1.f));
        glm::vec3 b = glm::vec3(m * glm::vec4(v[i1], 1.f));
        glm::vec3 c = glm::vec3(m * glm::vec4(v[i2], 1.f));
        // Barycentric weights of the hit point on the triangle's plane.
        glm::vec3 e0 = b - a, e1 = c - a, p = hit.point - a;
        // Solves p = wb * e0 + wc * e1 by dot products. With a = (0,0,0), b = (1,0,0), c = (0,1,0)
        // and p = (0.25,0.5,0), denom is 1, wb is 0.25 and wc is 0.5, which leaves 0.25 for a.
        float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
        float d20 = glm::dot(p, e0), d21 = glm::dot(p, e1);
        float denom = d00 * d11 - d01 * d01;
        // denom is four times the squared area, so a collapsed triangle would divide by about
        // zero; it goes on to the ray instead.
        if (std::abs(denom) > 1e-20f) {
            float wb = (d11 * d20 - d01 * d21) / denom;
            float wc = (d00 * d21 - d01 * d20) / denom;
            hit.triangleIndex = triangle;
            const auto& uv = mesh.uv();
            // Without one UV per vertex the triangle is still reported and the coordinate stays at
            // zero.
            if (uv.size() == v.size())
                hit.textureCoord = uv[i0] * (1.f - wb - wc) + uv[i1] * wb + uv[i2] * wc;
            return;
        }
    }
    // The mesh surface can lie a little behind the hull that was hit, so the search reaches 0.05
    // past the hit distance. Where this ray meets nothing, the triangle stays -1.
    Ray ray{origin, glm::normalize(dir)};
    if (auto mh = RaycastMesh(mesh, m, ray, hit.distance + 0.05f)) {
        hit.triangleIndex = mh->triangleIndex;
        hit.textureCoord = mh->uv;
    }
}

// Layer 3 tests the mask's bit of value 8. The range check comes first because a shift by 32 or
// more is undefined, so a layer outside 0 to 31 matches no mask, not even kAllLayers.
bool InMask(const Collider& c, uint32_t mask) {
    int layer = c.gameObject().layer;
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

std::vector<RaycastHit> CastRay(Engine& engine, const glm::vec3& origin, const glm::vec3& direction,
                                float max_distance, uint32_t mask, bool triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* system = Ready(engine);
    float len = glm::length(direction);
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!system || !(len > 0.f) || !(max_distance > 0.f)) return out;
    glm::vec3 dir = direction / len;
    // An infinite max_distance becomes kFarthest. Fractions are relative to this clamped reach,
    // not to the caller's distance.
    float reach = std::min(max_distance, kFarthest);
    AllRayHits cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * reach);
    cb.triggers = triggers;
    system->world().world->rayTest(cb.from, cb.to, cb);
    for (const RawHit& h : cb.hits) {
        int triangle = -1;
        Collider* c = Resolve(h, triangle);
        // The trigger flag is read again from the collider, because the object in the world keeps
        // the kind it was given at the last sync.
        if (!c || !InMask(*c, mask) || (!triggers && c->isTrigger)) continue;
        RaycastHit hit;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.point = h.point;
        hit.normal = h.normal;
        // A fraction of 0.25 over a reach of 40 is a distance of 10.
        hit.distance = h.fraction * reach;
        FillMeshHit(hit, triangle, origin, dir);
        out.push_back(hit);
    }
    // Bullet reports hits in tree order, not by distance, and Raycast relies on the front one
    // being the nearest.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Stops at the first collider of a body that is not `except`'s.
struct AnyBodyHit : public btCollisionWorld::RayResultCallback {
    AnyBodyHit() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    const Rigidbody* except = nullptr;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Once something is found the remaining objects are refused cheaply. With a null `except`
        // no body is left out, since a body object has a Rigidbody.
        if (found || object->getUserIndex() != kBodyObject || BodyOf(object) == except) return false;
        return RayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        RawHit h;
        h.object = r.m_collisionObject;
        if (r.m_localShapeInfo) {
            h.part = r.m_localShapeInfo->m_shapePart;
            h.index = r.m_localShapeInfo->m_triangleIndex;
        }
        int triangle = -1;
        const Collider* c = Resolve(h, triangle);
        // Returning the unchanged fraction ignores this hit and lets the ray go on to whatever
        // lies behind it.
        if (!c || c->isTrigger) return m_closestHitFraction;
        found = true;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = 0.f;  // nothing further is wanted
        return 0.f;
    }
};

// Notes what the probe touches, as an object and the index on that object's side. One collider can
// appear many times, once per contact point.
struct OverlapAll : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool triggers = false;
    std::vector<std::pair<const btCollisionObject*, int>> touched;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantsObject<ContactResultCallback>(*this, proxy, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int index0,
                             const btCollisionObjectWrapper* b, int, int index1) override {
        // A positive distance is a gap: Bullet also reports points that are near but not touching.
        if (cp.getDistance() > 0.f) return 0.f;
        // The probe may be on either side of the pair, so the object and its index are both taken
        // from the opposite side.
        bool a_is_probe = a->getCollisionObject() == probe;
        touched.emplace_back(a_is_probe ? b->getCollisionObject() : a->getCollisionObject(),
                             a_is_probe ? index1 : index0);
        return 0.f;
    }
};

}  // namespace

namespace Physics {

bool Raycast(Engine& engine, const glm::vec3& origin, const glm::vec3& direction, float max_distance,
             uint32_t layer_mask, RaycastHit* hit, bool hit_triggers) {
    // Needs the full sorted list, because a nearer hit may be filtered out by layer or trigger. On
    // a miss `hit` is left untouched.
    std::vector<RaycastHit> hits = CastRay(engine, origin, direction, max_distance, layer_mask, hit_triggers);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> RaycastAll(Engine& engine, const glm::vec3& origin, const glm::vec3& direction,
                                   float max_distance, uint32_t layer_mask, bool hit_triggers) {
    return CastRay(engine, origin, direction, max_distance, layer_mask, hit_triggers);
}

bool RaycastBodies(Engine& engine, const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                   const Rigidbody* except) {
    PhysicsSystem* system = Ready(engine);
    float len = glm::length(direction);
    if (!system || !(len > 0.f) || !(max_distance > 0.f)) return false;
    glm::vec3 dir = direction / len;
    float reach = std::min(max_distance, kFarthest);
    AnyBodyHit cb;
    cb.except = except;
    // What btCollisionWorld::rayTest does for each leaf the ray meets, over the moving leaves' tree
    // and the resting bodies only.
    struct Leaves : btDbvt::ICollide {
        // Applies the callback's own filter first and casts against the object's exact shape only
        // if that passes.
        AnyBodyHit* cb;
        btTransform from, to;
        void Test(btCollisionObject* object) {
            if (cb->found || !cb->needsCollision(object->getBroadphaseHandle())) return;
            btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), *cb);
        }
        void Process(const btDbvtNode* leaf) override {
            Test(static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject));
        }
    } leaves;
    leaves.cb = &cb;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    leaves.from = btTransform(btQuaternion::getIdentity(), from);
    leaves.to = btTransform(btQuaternion::getIdentity(), to);
    PhysicsWorld& w = system->world();
    // Set 0 of Bullet's tree broadphase holds the proxies that moved lately. Set 1 holds the
    // settled ones, static geometry among them, so it is skipped and the settled bodies come from
    // the list kept by NoteRestingBodies.
    btDbvt::rayTest(w.broadphase.m_sets[0].m_root, from, to, leaves);
    for (btCollisionObject* object : w.resting_bodies) {
        // btRayAabb reads lambda as the farthest fraction allowed and overwrites it, so it starts
        // at 1 again for each body.
        btScalar lambda = 1.f;
        btVector3 normal;
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        // The box test is the cheap filter that the tree walk gave the moving bodies.
        if (proxy && btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, lambda, normal)) leaves.Test(object);
    }
    return cb.found;
}

// Sweeps once and keeps the nearest hit that passes the filters. The triangle and UV of the result
// keep their defaults, even on a mesh collider.
bool SphereCast(Engine& engine, const glm::vec3& origin, float radius, const glm::vec3& direction,
                RaycastHit* hit, float max_distance, uint32_t layer_mask, bool hit_triggers) {
    PhysicsSystem* system = Ready(engine);
    float len = glm::length(direction);
    if (!system || !(len > 0.f) || !(max_distance > 0.f) || !(radius > 0.f)) return false;
    glm::vec3 dir = direction / len;
    float reach = std::min(max_distance, kFarthest);
    btSphereShape sphere(radius);
    AllSweepHits cb;
    cb.triggers = hit_triggers;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    system->world().world->convexSweepTest(&sphere, from, to, cb);
    bool found = false;
    RaycastHit best;
    for (const RawHit& h : cb.hits) {
        int triangle = -1;
        Collider* c = Resolve(h, triangle);
        if (!c || !InMask(*c, layer_mask) || (!hit_triggers && c->isTrigger)) continue;
        float distance = h.fraction * reach;
        // On equal distances the hit reported first stays.
        if (found && distance >= best.distance) continue;
        found = true;
        best = RaycastHit{};
        best.collider = c;
        best.rigidbody = c->attachedRigidbody();
        best.point = h.point;
        best.normal = h.normal;
        best.distance = distance;
    }
    if (found && hit) *hit = best;
    return found;
}

std::vector<Collider*> OverlapSphere(Engine& engine, const glm::vec3& center, float radius,
                                     uint32_t layer_mask, bool hit_triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* system = Ready(engine);
    if (!system || !(radius > 0.f)) return out;
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world: contactTest takes its pose and shape
    // directly, and both live on this stack frame.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapAll cb;
    cb.probe = &probe;
    cb.triggers = hit_triggers;
    system->world().world->contactTest(&probe, cb);
    for (auto [object, index] : cb.touched) {
        Collider* c = ColliderOf(object, index);
        if (!c || !InMask(*c, layer_mask) || (!hit_triggers && c->isTrigger)) continue;
        // Many contact points can name one collider. The linear search drops repeats and keeps the
        // order of first touch.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace Physics

}  // namespace ts
