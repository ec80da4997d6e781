/*
 * Manages the material slots of drawable components, including private copies made on request.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace ts {

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials.empty())
        materials.push_back(std::move(material));
    else
        materials.front() = std::move(material);
}

std::shared_ptr<Material> Renderer::OwnMaterial(size_t index) {
    if (index >= materials.size() || !materials[index]) return nullptr;
    const Material* current = materials[index].get();
    // Weak references: a freed copy's address reused by a new shared material is not "ours".
    std::erase_if(owned_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    // Ownership follows the material, not the slot: after another shared material is put in the
    // slot, the next call clones again.
    for (auto& w : owned_)
        if (w.lock().get() == current) return materials[index];
    // Only this slot is repointed, so other renderers keep the shared material. The weak entry in
    // owned_ marks the copy as ours without keeping it alive.
    materials[index] = current->Clone();
    owned_.push_back(materials[index]);
    return materials[index];
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(transform().localToWorldMatrix());
}

std::string Renderer::Describe() const {
    std::string out = std::to_string(materials.size()) + " material(s)";
    if (auto m = material()) out += ", " + (m->name.empty() ? m->shader() : m->name);
    if (sortingOrder != 0) out += ", order " + std::to_string(sortingOrder);
    return out;
}

}  // namespace ts
