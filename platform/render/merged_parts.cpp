#include "platform/render/merged_parts.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <span>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_simplify.h"
#include "platform/render/render_system.h"

namespace ts {

namespace {

// Rebuilt this many frames running: the parts move by themselves, merging them only costs.
constexpr int kGiveUpAfter = 8;

void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

template <typename T>
void Mix(uint64_t& hash, const T& value) {
    Mix(hash, &value, sizeof value);
}

}  // namespace

MergedParts& MergedParts::AddTo(GameObject& root, std::function<bool(const GameObject&)> moving) {
    GameObject& go = root.scene().CreateObject("MergedParts", &root.transform());
    go.transform().SetLocalPosition(glm::vec3(0.f));
    go.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(root.name() + "/MergedParts");
    MergedParts& merged = go.AddComponent<MergedParts>();
    merged.moving = std::move(moving);
    // The moving parts' merge: a child, so the still parts' walk never takes it in.
    GameObject& wheels = root.scene().CreateObject("MergedWheels", &go.transform());
    wheels.transform().SetLocalPosition(glm::vec3(0.f));
    wheels.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(root.name() + "/MergedWheels");
    merged.moving_merge_ = &wheels.AddComponent<MeshRenderer>();
    return merged;
}

namespace {

// Whether a part's renderer joins a merge: an enabled mesh with materials; near, see-through parts
// only where the model merges them (far off they are baked in or left out).
bool Mergeable(const MeshRenderer& renderer, bool far, bool merge_transparent) {
    if (!renderer.enabled() || dynamic_cast<const MergedParts*>(&renderer)) return false;
    Mesh* mesh = renderer.mesh();
    bool usable = mesh && mesh->subMeshCount() > 0 && !renderer.materials.empty();
    bool opaque = usable;
    for (const auto& m : renderer.materials) {
        usable = usable && m;
        opaque = opaque && m && !m->transparent();
    }
    return opaque || (usable && (far || merge_transparent));
}

void MixPart(uint64_t& hash, const MeshRenderer& renderer, bool far, const glm::mat4* to_merged) {
    Mesh* mesh = renderer.mesh();
    Mix(hash, &renderer);
    Mix(hash, mesh);
    Mix(hash, mesh->version());
    for (const auto& m : renderer.materials) {
        Mix(hash, m.get());
        // Far off the materials' colours are baked into the merged mesh.
        if (far) Mix(hash, m->version());
    }
    if (to_merged)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                // Whole tenths of a millimetre: rounding noise of a turning model is no move.
                const int32_t q = static_cast<int32_t>(std::lround((*to_merged)[c][r] * 1e4f));
                Mix(hash, q);
            }
}

// The parts' triangles grouped by material, one mesh per material in the order first met. Far off,
// glass becomes a dark opaque window and stickers are too small to see; near, a see-through part
// joins only a model that merges them.
void GroupByMaterial(std::span<const MeshRenderer* const> renderers, std::span<const glm::mat4> to_merged,
                     bool far, bool merge_transparent, std::vector<std::shared_ptr<Material>>& materials,
                     std::vector<Mesh>& meshes) {
    std::map<const Material*, std::pair<std::shared_ptr<Material>, std::vector<CombineInstance>>> groups;
    std::vector<const Material*> order;
    for (size_t p = 0; p < renderers.size(); ++p) {
        const MeshRenderer& renderer = *renderers[p];
        Mesh* mesh = renderer.mesh();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->triangles(s).empty()) continue;
            const auto& material =
                renderer.materials[std::min<size_t>(static_cast<size_t>(s), renderer.materials.size() - 1)];
            if (material->transparent() && material->shader() != shaders::kGlass && (far || !merge_transparent))
                continue;
            auto [it, added] = groups.try_emplace(material.get());
            if (added) {
                it->second.first = material;
                order.push_back(material.get());
            }
            it->second.second.push_back({mesh, to_merged[p], s});
        }
    }
    materials.clear();
    meshes.clear();
    meshes.reserve(order.size());
    for (const Material* key : order) {
        auto& [material, pieces] = groups[key];
        materials.push_back(material);
        meshes.push_back(Mesh::Combine(pieces));
    }
}

}  // namespace

void MergedParts::Walk(GameObject& object, const glm::mat4& merged_from_world, bool far, bool in_moving,
                       std::vector<Part>& parts, uint64_t& hash) {
    if (&object == &gameObject() || !object.activeInHierarchy()) return;
    const bool moves = in_moving || (moving && moving(object));
    if (moves && !far) return;
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (renderer && renderer != this && Mergeable(*renderer, far, mergeTransparent)) {
        const glm::mat4 to_merged = merged_from_world * object.transform().localToWorldMatrix();
        // Far off, moving parts stay as they were when merged; nearer, any move rebuilds.
        MixPart(hash, *renderer, far, moves ? nullptr : &to_merged);
        parts.push_back({renderer, to_merged});
    }
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), merged_from_world, far, moves, parts, hash);
}

void MergedParts::WalkMoving(GameObject& object, const glm::mat4& merged_from_world, std::vector<Part>& parts,
                             uint64_t& hash) {
    if (&object == &gameObject() || !object.activeInHierarchy()) return;
    if (!(moving && moving(object))) {
        for (Transform* child : object.transform().children())
            WalkMoving(child->gameObject(), merged_from_world, parts, hash);
        return;
    }
    // A moving part and everything under it, each placed where it is this frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject& o = *stack.back();
        stack.pop_back();
        if (!o.activeInHierarchy()) continue;
        MeshRenderer* renderer = o.GetComponent<MeshRenderer>();
        if (renderer && renderer != this && Mergeable(*renderer, false, mergeTransparent)) {
            const glm::mat4 to_merged = merged_from_world * o.transform().localToWorldMatrix();
            MixPart(hash, *renderer, false, &to_merged);
            parts.push_back({renderer, to_merged});
        }
        for (Transform* child : o.transform().children()) stack.push_back(&child->gameObject());
    }
}

int MergedParts::CoarseStep(float distance, int current) {
    constexpr int kSteps = 3;
    int step = 0;
    for (int k = 1; k <= kSteps; ++k) {
        const float start = 40.f * static_cast<float>(1 << (k - 1));
        if (distance > start * (current >= k ? 0.9f : 1.1f)) step = k;
    }
    return step;
}

float MergedParts::CoarseCell(int step) {
    // A pixel at 40 m, 60 degrees of view over 720 lines, is about 6 cm.
    return step > 0 ? 0.06f * static_cast<float>(1 << (step - 1)) : 0.f;
}

void MergedParts::LateUpdate() {
    if (given_up_) return;
    // Nothing draws headless: no merge to keep (the parts keep their renderers as they are).
    RenderSystem* render = engine().FindSystem<RenderSystem>();
    if (!render || !render->backend()) return;
    Transform* root = transform().parent();
    if (!root) return;
    bool far = false;
    int coarse = 0;
    if (Camera* camera = Camera::Main(gameObject().scene())) {
        // A margin either side, so a car at the threshold does not flip between the two.
        const float d = glm::distance(camera->transform().position(), transform().position());
        far = d > farDistance * render->quality().current().lodBias * (far_ ? 0.9f : 1.1f);
        if (far) coarse = CoarseStep(d, coarse_);
    }
    const glm::mat4 merged_from_world = transform().worldToLocalMatrix();
    // Far off the still merge takes the moving parts in: they leave their own merge first.
    if (far) ReleaseMoving();
    uint64_t hash = 1469598103934665603ull;
    Mix(hash, far);
    Mix(hash, coarse);
    std::vector<Part> parts;
    for (Transform* child : root->children()) Walk(child->gameObject(), merged_from_world, far, false, parts, hash);
    if (hash == signature_ && rebuilds_ > 0) {
        rebuilt_in_a_row_ = 0;
    } else {
        const int64_t frame = engine().time().frameCount;
        rebuilt_in_a_row_ = frame == last_rebuild_frame_ + 1 ? rebuilt_in_a_row_ + 1 : 1;
        last_rebuild_frame_ = frame;
        if (rebuilt_in_a_row_ > kGiveUpAfter && far == far_ && coarse == coarse_) {
            Log::Info(Str("merged parts of '", root->gameObject().name(),
                          "' change every frame; its parts draw on their own from now on"));
            given_up_ = true;
            Release();
            ReleaseMoving();
            return;
        }
        signature_ = hash;
        far_ = far;
        coarse_ = coarse;
        Rebuild(parts);
    }
    if (far || !moving_merge_) return;
    // The moving parts (wheels turning and steering) are placed again only when one of them moved.
    uint64_t moving_hash = 1469598103934665603ull;
    std::vector<Part> moving_parts;
    for (Transform* child : root->children()) WalkMoving(child->gameObject(), merged_from_world, moving_parts, moving_hash);
    if (moving_hash == moving_signature_ && !moving_taken_.empty() == !moving_parts.empty()) return;
    RebuildMoving(moving_parts);
    moving_signature_ = moving_hash;
}

void MergedParts::Rebuild(const std::vector<Part>& parts) {
    Release();
    std::vector<const MeshRenderer*> renderers;
    std::vector<glm::mat4> to_merged;
    for (const Part& part : parts) {
        renderers.push_back(part.renderer);
        to_merged.push_back(part.toMerged);
        part.renderer->mergedInto = this;
        taken_.emplace_back(part.renderer);
    }
    std::vector<std::shared_ptr<Material>> grouped;
    std::vector<Mesh> merged;
    GroupByMaterial(renderers, to_merged, far_, mergeTransparent, grouped, merged);
    materials.clear();
    if (far_) {
        // One draw for the whole model: each material's colour rides on its vertices.
        for (size_t i = 0; i < merged.size(); ++i) {
            Color c = grouped[i]->color();
            if (grouped[i]->transparent()) c = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.f);
            merged[i].SetColors(std::vector<Color>(merged[i].vertices().size(), c));
        }
        if (!far_material_) far_material_ = std::make_shared<Material>(shaders::kStandard, "MergedPartsFar");
        // The paint (the first part's first material) sets how the whole shines.
        const Material* first = grouped.empty() ? nullptr : grouped.front().get();
        far_material_->SetFloat(props::kGlossiness, first ? first->GetFloat(props::kGlossiness, 0.5f) : 0.5f);
        far_material_->SetFloat(props::kMetallic, first ? first->GetFloat(props::kMetallic, 0.f) : 0.f);
        materials = {far_material_};
    } else {
        materials = std::move(grouped);
    }
    std::vector<CombineInstance> all;
    for (const Mesh& m : merged) all.push_back({&m});
    MeshFilter* own = filter();
    if (!own) own = &gameObject().AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>(Mesh::Combine(all, far_));
    if (far_ && coarse_ > 0) *mesh = ClusterVertices(*mesh, CoarseCell(coarse_));
    mesh->name = own->mesh ? own->mesh->name : "MergedParts";
    own->mesh = std::move(mesh);
    ++rebuilds_;
}

void MergedParts::RebuildMoving(const std::vector<Part>& parts) {
    ReleaseMoving();
    MeshRenderer& out = *moving_merge_;
    std::vector<const MeshRenderer*> renderers;
    std::vector<glm::mat4> to_merged;
    // The parts that cast first (the tyres), so their materials come first and only those submeshes
    // go into the shadow map: the rims inside them cast nothing, as they do on their own.
    for (const bool casting : {true, false})
        for (const Part& part : parts)
            if (part.renderer->castShadows == casting) {
                renderers.push_back(part.renderer);
                to_merged.push_back(part.toMerged);
                part.renderer->mergedInto = this;
                moving_taken_.emplace_back(part.renderer);
            }
    const size_t casters = static_cast<size_t>(
        std::count_if(renderers.begin(), renderers.end(), [](const MeshRenderer* r) { return r->castShadows; }));
    std::vector<Mesh> merged;
    GroupByMaterial(std::span(renderers).first(casters), std::span(to_merged).first(casters), false,
                    mergeTransparent, out.materials, merged);
    out.shadowSubmeshes = static_cast<int>(merged.size());
    out.castShadows = casters > 0;
    // The rest after them (a material both kinds use draws once in each group).
    std::vector<std::shared_ptr<Material>> rest_materials;
    std::vector<Mesh> rest;
    GroupByMaterial(std::span(renderers).subspan(casters), std::span(to_merged).subspan(casters), false,
                    mergeTransparent, rest_materials, rest);
    for (size_t i = 0; i < rest.size(); ++i) {
        out.materials.push_back(std::move(rest_materials[i]));
        merged.push_back(std::move(rest[i]));
    }
    std::vector<CombineInstance> all;
    for (const Mesh& m : merged) all.push_back({&m});
    MeshFilter* own = out.filter();
    if (!own) return;
    // Written over the mesh in place: the GPU side keeps its entry and uploads the new version.
    std::string name = std::move(own->mesh->name);
    *own->mesh = Mesh::Combine(all, false);
    own->mesh->name = std::move(name);
    own->mesh->MarkChanged();
    ++moving_rebuilds_;
}

void MergedParts::Release() {
    for (Ref<MeshRenderer>& r : taken_)
        if (r && r->mergedInto == this) r->mergedInto = nullptr;
    taken_.clear();
    materials.clear();
    if (MeshFilter* own = filter(); own && own->mesh) own->mesh->Clear();
}

void MergedParts::ReleaseMoving() {
    // The still merge may have taken these in far off: only what this merge holds goes back.
    for (Ref<MeshRenderer>& r : moving_taken_)
        if (r && r->mergedInto == this) r->mergedInto = nullptr;
    moving_taken_.clear();
    moving_signature_ = 0;
    if (!moving_merge_) return;
    moving_merge_->materials.clear();
    if (MeshFilter* own = moving_merge_->filter(); own && own->mesh) own->mesh->Clear();
}

void MergedParts::OnDisable() {
    Release();
    ReleaseMoving();
    signature_ = 0;
    rebuilds_ = 0;
}

void MergedParts::OnDestroy() {
    Release();
    ReleaseMoving();
}

}  // namespace ts
