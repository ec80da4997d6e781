/*
 * Samples the contact point each LateUpdate and, once it is far enough from the last one, adds it
 * to the ribbon; otherwise the idle time runs on towards fading and removal. Add lays the mesh out
 * through StartRing when needed, and after that touches a few slots per point with WriteSlot and
 * CollapseSlot. points_ and left_ must grow and shrink together, and head_ must name the slot of
 * points_.back(), since the oldest slot is worked out from them.
 */
#include "vehicles/skid_trail.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/effect_cap.h"

namespace ts {

namespace {
constexpr float kLift = 0.02f;  // above the road, against z-fighting
constexpr Color kMarkColor{0.05f, 0.05f, 0.05f, 0.6f};
}  // namespace

std::shared_ptr<Material> SkidTrail::SharedMaterial(Engine& engine) {
    // The material is built on the first request for this key; later trails get the same one.
    return engine.resources().GetOrAdd<Material>("SkidTrailMaterial", [] {
        auto material = std::make_shared<Material>(shaders::kUnlit, "SkidTrail");
        material->SetColor(kMarkColor);
        material->blendMode = BlendMode::Alpha;
        material->renderQueue = render_queue::kTransparent;
        material->doubleSided = true;
        return material;
    });
}

void SkidTrail::Awake() {
    GameObject& go = scene().CreateObject(gameObject().name() + "Ribbon");
    mesh_ = std::make_shared<Mesh>("SkidRibbon");
    go.AddComponent<MeshFilter>().mesh = mesh_;
    renderer_ = &go.AddComponent<MeshRenderer>();
    renderer_->SetMaterial(SharedMaterial(engine()));
    ribbon_ = &go;
    last_growth_ = engine().time().time;
    KeepNewest<SkidTrail>(scene(), kMaxLiveTrails);
}

void SkidTrail::OnDestroy() {
    // The ribbon was created without a parent, so it has to be destroyed explicitly.
    if (ribbon_) scene().Destroy(*ribbon_);
}

bool SkidTrail::Here(Point& point) const {
    WheelHit hit;
    if (wheel) {
        if (!wheel->GetGroundHit(hit)) return false;
        point = {hit.point + hit.normal * kLift, hit.normal, hit.sidewaysDir};
        return true;
    }
    point = {transform().position(), glm::vec3(0, 1, 0)};
    return true;
}

void SkidTrail::LateUpdate() {
    const double now = engine().time().time;
    Point here;
    const bool reaches = Here(here);
    // Distance is measured from the last stored point, not the last frame, so slow movement adds
    // up until it earns a quad.
    if (reaches && (points_.empty() || glm::distance(points_.back().position, here.position) > segmentLength)) {
        Add(here);
        last_growth_ = now;
        return;
    }
    const float idle = static_cast<float>(now - last_growth_);
    if (idle < fadeDelay) return;
    // With the defaults, 5 s idle leaves 1 - (5 - 4) / 2 = 0.5 and an alpha of 0.3; at 6 s the
    // trail is removed. A fadeTime of 0 removes it as soon as the delay is over.
    const float left = fadeTime > 0.f ? 1.f - (idle - fadeDelay) / fadeTime : 0.f;
    if (left <= 0.f) {
        scene().Destroy(gameObject());
        return;
    }
    if (!ribbon_) return;
    // A fading trail takes its own copy of the material; the shared one stays for the others.
    if (auto material = renderer_->OwnMaterial())
        material->SetColor({kMarkColor.r, kMarkColor.g, kMarkColor.b, kMarkColor.a * left});
}

glm::vec3 SkidTrail::LeftOf(const Point& p, const glm::vec3& along) const {
    // Across the tyre where it is known: a ribbon across the way it runs folds into fans
    // wherever the points wander.
    glm::vec3 side = p.side != glm::vec3(0.f) ? p.side : glm::cross(p.up, along);
    const float length = glm::length(side);
    // A zero-length side, as when StartRing passes no direction for a point without its own, falls
    // back to the x axis instead of dividing by zero.
    side = length > 1e-6f ? side / length * (0.5f * width) : glm::vec3(0.5f * width, 0, 0);
    return p.position - side;
}

void SkidTrail::WriteSlot(int slot, const Point& p, const glm::vec3& along) {
    const glm::vec3 l = LeftOf(p, along);
    // The right edge is the left one mirrored through the point.
    const glm::vec3 vertices[2] = {l, 2.f * p.position - l};
    const glm::vec3 normals[2] = {p.up, p.up};
    // Each slot owns two neighbouring vertices: slot 5 has 10 and 11.
    mesh_->UpdateVertices(2 * slot, vertices, normals);
}

void SkidTrail::CollapseSlot(int slot, const glm::vec3& onto) {
    const glm::vec3 vertices[2] = {onto, onto};
    const glm::vec3 normals[2] = {glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)};
    mesh_->UpdateVertices(2 * slot, vertices, normals);
}

// The whole ring laid out once: every slot collapsed onto the first point, and the quads joining
// each slot to the next.
void SkidTrail::StartRing() {
    // One more than the segments gives the points kept, and two more slots always stay empty. One
    // is collapsed onto the newest point and one onto the oldest, so the quad between them has no
    // area; a single empty slot would stretch a visible triangle across the gap.
    slots_ = std::max(1, maxSegments) + 3;
    head_ = 0;
    const Point& first = points_.front();
    left_.assign(1, LeftOf(first, glm::vec3(0.f)));
    std::vector<glm::vec3> vertices(static_cast<size_t>(slots_) * 2, left_.front());
    std::vector<glm::vec3> normals(vertices.size(), glm::vec3(0, 1, 0));
    vertices[1] = 2.f * first.position - left_.front();
    std::vector<uint32_t> triangles;
    triangles.reserve(static_cast<size_t>(slots_) * 6);
    for (int k = 0; k < slots_; ++k) {
        const auto l0 = static_cast<uint32_t>(2 * k), r0 = l0 + 1;
        // The modulo joins the last slot back to slot 0, so these indices stay valid wherever the
        // head is.
        const auto l1 = static_cast<uint32_t>(2 * ((k + 1) % slots_)), r1 = l1 + 1;
        triangles.insert(triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetTriangles(std::move(triangles));
}

void SkidTrail::Add(const Point& here) {
    const int capacity = std::max(1, maxSegments) + 1;  // points kept
    // slots_ starts at 0 and otherwise equals maxSegments + 3, so a change of maxSegments is
    // noticed here.
    if (points_.empty() || slots_ != capacity + 2) {
        // First point, or the length changed: lay the ring out again from what is kept.
        std::deque<Point> kept = std::move(points_);
        kept.push_back(here);
        while (static_cast<int>(kept.size()) > capacity) kept.pop_front();
        points_.clear();
        left_.clear();
        points_.push_back(kept.front());
        StartRing();
        kept.pop_front();
        // StartRing has made slots_ match and points_ holds one point, so these calls take the
        // path below and do not come back here.
        for (const Point& p : kept) Add(p);
        return;
    }
    const Point previous = points_.back();
    const glm::vec3 along = here.position - previous.position;
    // StartRing had no direction for this point, so its edges are rewritten now that one is known.
    if (points_.size() == 1) {
        // The first point's sides follow the first segment; the empty slots close up on it again.
        WriteSlot(head_, previous, along);
        left_.front() = LeftOf(previous, along);
        for (int k = 1; k < slots_; ++k) CollapseSlot((head_ + k) % slots_, left_.front());
    }
    const bool full = static_cast<int>(points_.size()) == capacity;
    // Worked out before the push, while head_ and the size still agree. With 259 slots, head 1 and
    // 257 points it is 1 - 257 + 1 + 259 = 4; adding slots_ keeps the value from going negative.
    const int oldest_slot = (head_ - static_cast<int>(points_.size()) + 1 + slots_) % slots_;
    points_.push_back(here);
    left_.push_back(LeftOf(here, along));
    head_ = (head_ + 1) % slots_;
    WriteSlot(head_, here, along);
    CollapseSlot((head_ + 1) % slots_, left_.back());
    if (full) {
        points_.pop_front();
        left_.pop_front();
        // The freed slot closes up on the new oldest point, so left_ must already have been
        // popped.
        CollapseSlot(oldest_slot, left_.front());
    }
}

}  // namespace ts
