/*
 * Sets the snow amount on mesh materials by their renderer's distance from a trigger, whose scale
 * gives the reach.
 */
#include "world/snow_trigger.h"

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

void SnowTrigger::Start() {
    SetEnabled(false);
}

// A local scale of (2, 3, 4) reaches 9 units; a parent's scale is not counted.
float SnowTrigger::radius() const {
    const glm::vec3 s = transform().localScale();
    return s.x + s.y + s.z;
}

void ApplySnow(Scene& scene, const SnowTrigger& trigger) {
    const float reach = trigger.radius();
    const glm::vec3 at = trigger.transform().position();
    for (Renderer* tracked : scene.Tracked<Renderer>()) {
        auto* renderer = dynamic_cast<MeshRenderer*>(tracked);
        if (!renderer) continue;
        // Measured to the renderer's position, not its bounds, with the edge included. Renderers
        // out of reach are written 0, so a later call for another trigger overrides this one.
        const float amount =
            glm::distance(at, renderer->transform().position()) <= reach ? trigger.snowIntensity : 0.f;
        for (const auto& material : renderer->materials)
            if (material) material->SetFloat("_SnowIntensity", amount);
    }
}

}  // namespace ts
