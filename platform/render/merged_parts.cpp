#include "platform/render/merged_parts.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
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
    return merged;
}

void MergedParts::Walk(GameObject& object, const glm::mat4& merged_from_world, bool far, bool in_moving,
                       std::vector<Part>& parts, uint64_t& hash) {
    if (&object == &gameObject() || !object.activeInHierarchy()) return;
    const bool moves = in_moving || (moving && moving(object));
    if (moves && !far) return;
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (renderer && renderer != this && renderer->enabled() && !dynamic_cast<MergedParts*>(renderer)) {
        Mesh* mesh = renderer->mesh();
        bool usable = mesh && mesh->subMeshCount() > 0 && !renderer->materials.empty();
        bool opaque = usable;
        for (const auto& m : renderer->materials) {
            usable = usable && m;
            opaque = opaque && m && !m->transparent();
        }
        // Near, transparent parts draw themselves, sorted; far off they are baked in or left out.
        if (opaque || (usable && (far || mergeTransparent))) {
            const glm::mat4 to_merged = merged_from_world * object.transform().localToWorldMatrix();
            Mix(hash, renderer);
            Mix(hash, mesh);
            Mix(hash, mesh->version());
            for (const auto& m : renderer->materials) {
                Mix(hash, m.get());
                // Far off the materials' colours are baked into the merged mesh.
                if (far) Mix(hash, m->version());
            }
            // Far off, moving parts stay as they were when merged; nearer, any move rebuilds.
            if (!moves)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) {
                        // Whole tenths of a millimetre: rounding noise of a turning model is no move.
                        const int32_t q = static_cast<int32_t>(std::lround(to_merged[c][r] * 1e4f));
                        Mix(hash, q);
                    }
            parts.push_back({renderer, to_merged});
        }
    }
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), merged_from_world, far, moves, parts, hash);
}

void MergedParts::LateUpdate() {
    if (given_up_) return;
    // Nothing draws headless: no merge to keep (the parts keep their renderers as they are).
    RenderSystem* render = engine().FindSystem<RenderSystem>();
    if (!render || !render->backend()) return;
    Transform* root = transform().parent();
    if (!root) return;
    bool far = false;
    if (Camera* camera = Camera::Main(gameObject().scene())) {
        // A margin either side, so a car at the threshold does not flip between the two.
        const float d = glm::distance(camera->transform().position(), transform().position());
        far = d > farDistance * render->quality().current().lodBias * (far_ ? 0.9f : 1.1f);
    }
    uint64_t hash = 1469598103934665603ull;
    Mix(hash, far);
    std::vector<Part> parts;
    const glm::mat4 merged_from_world = transform().worldToLocalMatrix();
    for (Transform* child : root->children()) Walk(child->gameObject(), merged_from_world, far, false, parts, hash);
    if (hash == signature_ && rebuilds_ > 0) {
        rebuilt_in_a_row_ = 0;
        return;
    }
    const int64_t frame = engine().time().frameCount;
    rebuilt_in_a_row_ = frame == last_rebuild_frame_ + 1 ? rebuilt_in_a_row_ + 1 : 1;
    last_rebuild_frame_ = frame;
    if (rebuilt_in_a_row_ > kGiveUpAfter && far == far_) {
        Log::Info(Str("merged parts of '", root->gameObject().name(),
                      "' change every frame; its parts draw on their own from now on"));
        given_up_ = true;
        Release();
        return;
    }
    signature_ = hash;
    far_ = far;
    Rebuild(parts);
}

void MergedParts::Rebuild(const std::vector<Part>& parts) {
    Release();
    std::map<const Material*, std::pair<std::shared_ptr<Material>, std::vector<CombineInstance>>> groups;
    std::vector<const Material*> order;
    for (const Part& part : parts) {
        Mesh* mesh = part.renderer->mesh();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->triangles(s).empty()) continue;
            const auto& material = part.renderer->materials[std::min<size_t>(
                static_cast<size_t>(s), part.renderer->materials.size() - 1)];
            // Far off, glass becomes a dark opaque window and stickers are too small to see.
            if (material->transparent() && material->shader() != shaders::kGlass && (far_ || !mergeTransparent))
                continue;
            auto [it, added] = groups.try_emplace(material.get());
            if (added) {
                it->second.first = material;
                order.push_back(material.get());
            }
            it->second.second.push_back({mesh, part.toMerged, s});
        }
        part.renderer->mergedInto = this;
        taken_.emplace_back(part.renderer);
    }
    std::vector<Mesh> merged;
    merged.reserve(order.size());
    materials.clear();
    for (const Material* key : order) {
        auto& [material, pieces] = groups[key];
        merged.push_back(Mesh::Combine(pieces));
        if (far_) {
            // One draw for the whole model: each material's colour rides on its vertices.
            Color c = material->color();
            if (material->transparent()) c = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.f);
            merged.back().SetColors(std::vector<Color>(merged.back().vertices().size(), c));
        } else {
            materials.push_back(material);
        }
    }
    if (far_) {
        if (!far_material_) far_material_ = std::make_shared<Material>(shaders::kStandard, "MergedPartsFar");
        // The paint (the first part's first material) sets how the whole shines.
        const Material* first = order.empty() ? nullptr : order.front();
        far_material_->SetFloat(props::kGlossiness, first ? first->GetFloat(props::kGlossiness, 0.5f) : 0.5f);
        far_material_->SetFloat(props::kMetallic, first ? first->GetFloat(props::kMetallic, 0.f) : 0.f);
        materials = {far_material_};
    }
    std::vector<CombineInstance> all;
    for (const Mesh& m : merged) all.push_back({&m});
    MeshFilter* own = filter();
    if (!own) own = &gameObject().AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>(Mesh::Combine(all, !far_ ? false : true));
    mesh->name = own->mesh ? own->mesh->name : "MergedParts";
    own->mesh = std::move(mesh);
    ++rebuilds_;
}

void MergedParts::Release() {
    for (Ref<MeshRenderer>& r : taken_)
        if (r && r->mergedInto == this) r->mergedInto = nullptr;
    taken_.clear();
    materials.clear();
    if (MeshFilter* own = filter(); own && own->mesh) own->mesh->Clear();
}

void MergedParts::OnDisable() {
    Release();
    signature_ = 0;
    rebuilds_ = 0;
}

void MergedParts::OnDestroy() {
    Release();
}

}  // namespace ts
