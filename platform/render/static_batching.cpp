/*
 * Walks the hierarchy below a root once and sorts opaque submeshes into two maps, one for drawing
 * and one for shadows. Each map entry then becomes one combined mesh, in the root's space, on a
 * new child of the root. The source renderers are noted on the way and switched off only after the
 * last mesh has been combined.
 */
#include "platform/render/static_batching.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

namespace {

// The material takes part by address, so the order of the batches, and with it their numbering,
// can differ between runs while the grouping does not.
struct GroupKey {
    const Material* material;
    int layer;
    bool casts;
    bool receives;
    int cellX;
    int cellZ;
    auto operator<=>(const GroupKey&) const = default;
};

// Shares ownership of the material, since the key holds only a bare pointer to it.
struct Group {
    std::shared_ptr<Material> material;
    std::vector<CombineInstance> pieces;
};

// What casts shadows in one cell, whatever its material: the shadow map needs one draw for it.
struct ShadowKey {
    int layer;
    int cellX;
    int cellZ;
    auto operator<=>(const ShadowKey&) const = default;
};

void Collect(GameObject& object, const glm::mat4& root_from_world, float cell_size, const StaticBatchFilter& leave,
             std::map<GroupKey, Group>& groups, std::map<ShadowKey, std::vector<CombineInstance>>& shadows,
             std::vector<MeshRenderer*>& taken) {
    // Returning here skips the whole subtree, for an inactive object as well as for a left one.
    if (!object.activeInHierarchy() || (leave && leave(object))) return;
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    Mesh* mesh = renderer && renderer->enabled() ? renderer->mesh() : nullptr;
    if (mesh && mesh->subMeshCount() > 0 && !renderer->materials.empty()) {
        bool any_transparent = false;
        // An empty material slot counts as transparent. One such slot keeps the whole renderer
        // out, not just its submesh.
        for (const auto& m : renderer->materials) any_transparent |= !m || m->transparent();
        if (!any_transparent) {
            const glm::mat4 to_root = root_from_world * object.transform().localToWorldMatrix();
            const glm::vec3 centre = glm::vec3(to_root * glm::vec4(mesh->bounds().center, 1.f));
            // floor rather than a plain cast keeps the cells around zero apart: with a cell size
            // of 256, x = -10 falls in cell -1 and x = 10 in cell 0.
            const int cx = static_cast<int>(std::floor(centre.x / cell_size));
            const int cz = static_cast<int>(std::floor(centre.z / cell_size));
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                if (mesh->triangles(s).empty()) continue;
                // With fewer materials than submeshes the last one serves the rest: submesh 3 of a
                // renderer with two materials uses index 1.
                const auto& material =
                    renderer->materials[std::min<size_t>(static_cast<size_t>(s), renderer->materials.size() - 1)];
                // The casting flag is false for every group because shadows are gathered in their
                // own map, so casting and non-casting pieces can share a batch.
                const GroupKey key{material.get(), object.layer, false, renderer->receiveShadows, cx, cz};
                Group& group = groups[key];
                group.material = material;
                group.pieces.push_back({mesh, to_root, s});
                if (renderer->castShadows) shadows[{object.layer, cx, cz}].push_back({mesh, to_root, s});
            }
            taken.push_back(renderer);
        }
    }
    for (Transform* child : object.transform().children())
        Collect(child->gameObject(), root_from_world, cell_size, leave, groups, shadows, taken);
}

}  // namespace

StaticBatchResult CombineStatic(GameObject& root, const StaticBatchFilter& leave, float cell_size) {
    StaticBatchResult result;
    // Zero or a negative size falls back to the default, which also keeps Collect from dividing by
    // zero.
    if (cell_size <= 0.f) cell_size = 256.f;
    const glm::mat4 root_from_world = root.transform().worldToLocalMatrix();
    std::map<GroupKey, Group> groups;
    std::map<ShadowKey, std::vector<CombineInstance>> shadows;
    std::vector<MeshRenderer*> taken;
    // Copied first: batches are added as children while the list is walked.
    const std::vector<Transform*> children = root.transform().children();
    // Collection starts at the children, so a renderer on the root itself stays on.
    for (Transform* child : children) Collect(child->gameObject(), root_from_world, cell_size, leave, groups, shadows, taken);
    int index = 0;
    for (auto& [key, group] : groups) {
        auto mesh = std::make_shared<Mesh>(Mesh::Combine(group.pieces));
        mesh->name = root.name() + "/StaticBatch" + std::to_string(index);
        GameObject& batch = root.scene().CreateObject("StaticBatch" + std::to_string(index++), &root.transform());
        batch.layer = key.layer;
        batch.AddComponent<MeshFilter>().mesh = std::move(mesh);
        MeshRenderer& renderer = batch.AddComponent<MeshRenderer>();
        renderer.materials = {group.material};
        renderer.castShadows = false;  // the cell's shadow stand-in casts for it
        renderer.receiveShadows = key.receives;
        ++result.batches;
    }
    for (auto& [key, pieces] : shadows) {
        auto mesh = std::make_shared<Mesh>(Mesh::Combine(pieces));
        mesh->name = root.name() + "/StaticShadow" + std::to_string(index);
        GameObject& caster = root.scene().CreateObject("StaticShadow" + std::to_string(index++), &root.transform());
        caster.layer = key.layer;
        caster.AddComponent<MeshFilter>().mesh = std::move(mesh);
        MeshRenderer& renderer = caster.AddComponent<MeshRenderer>();
        // Groups cannot be empty here: Collect adds a piece to a group before it adds the same
        // piece to a shadow list.
        renderer.materials = {groups.begin()->second.material};
        renderer.shadowsOnly = true;
    }
    for (MeshRenderer* renderer : taken) renderer->SetEnabled(false);
    result.renderers = static_cast<int>(taken.size());
    return result;
}

}  // namespace ts
