#include "vehicles/skid_trail.h"

#include <algorithm>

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
    if (reaches && (points_.empty() || glm::distance(points_.back().position, here.position) > segmentLength)) {
        points_.push_back(here);
        while (static_cast<int>(points_.size()) > std::max(1, maxSegments) + 1) points_.pop_front();
        if (points_.size() > 1) Rebuild();
        last_growth_ = now;
        return;
    }
    const float idle = static_cast<float>(now - last_growth_);
    if (idle < fadeDelay) return;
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

void SkidTrail::Rebuild() {
    std::vector<glm::vec3> vertices, normals;
    std::vector<uint32_t> triangles;
    vertices.reserve(points_.size() * 2);
    normals.reserve(points_.size() * 2);
    triangles.reserve((points_.size() - 1) * 6);
    for (size_t i = 0; i < points_.size(); ++i) {
        const glm::vec3 a = points_[i == 0 ? 0 : i - 1].position;
        const glm::vec3 b = points_[i == 0 ? 1 : i].position;
        // Across the tyre where it is known: a ribbon across the way it runs folds into fans
        // wherever the points wander.
        glm::vec3 side = points_[i].side != glm::vec3(0.f) ? points_[i].side : glm::cross(points_[i].up, b - a);
        const float length = glm::length(side);
        side = length > 1e-6f ? side / length * (0.5f * width) : glm::vec3(0.5f * width, 0, 0);
        vertices.push_back(points_[i].position - side);
        vertices.push_back(points_[i].position + side);
        normals.push_back(points_[i].up);
        normals.push_back(points_[i].up);
        if (i == 0) continue;
        const auto l0 = static_cast<uint32_t>(2 * (i - 1)), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        triangles.insert(triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetTriangles(std::move(triangles));
}

}  // namespace ts
