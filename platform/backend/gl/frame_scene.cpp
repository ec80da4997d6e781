/*
 * Collects one frame's drawing lists from two scenes in a single pass, then derives what depends
 * on them. Lights go into a temporary list first, because the sun has to be chosen before the rest
 * can become FrameLights. The light grid and the sky come last, since they are computed from the
 * lists and settings filled in before them.
 */
#include "platform/backend/gl/frame_scene.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"

namespace ts {

namespace {

template <typename T>
bool Live(const T* c) {
    return c && !c->IsDestroying() && c->isActiveAndEnabled();
}

}  // namespace

void FrameScene::Gather(Engine& engine, RenderSystem& render) {
    cameras.clear();
    renderers.clear();
    shadowCasters.clear();
    projectors.clear();
    particles.clear();
    lights.clear();
    // Reset here because the sun is filled in below only when a lit directional light is found.
    sun = {};
    settings = &render.settings();
    quality = render.quality().current();
    shadowDistance = render.quality().EffectiveShadowDistance();

    Scene* scenes[2] = {&engine.activeScene(), &engine.persistentScene()};
    std::vector<const Light*> all_lights;
    for (Scene* scene : scenes) {
        for (Camera* c : scene->Tracked<Camera>())
            if (Live(c)) cameras.push_back(c);
        for (Renderer* r : scene->Tracked<Renderer>()) {
            if (!Live(r) || r->mergedInto) continue;
            // A shadowsOnly renderer stays out of the visible list but still casts, even with
            // castShadows off. One with mergedInto set is in neither list.
            if (!r->shadowsOnly) renderers.push_back(r);
            if (r->kind() == RendererKind::Mesh && (r->castShadows || r->shadowsOnly))
                shadowCasters.push_back(static_cast<MeshRenderer*>(r));
        }
        for (Projector* p : scene->Tracked<Projector>())
            if (Live(p) && p->material) projectors.push_back(p);
        for (ParticleSystem* p : scene->Tracked<ParticleSystem>())
            if (Live(p) && p->particleCount() > 0) particles.push_back(p);
        for (Light* l : scene->Tracked<Light>())
            if (Live(l) && l->intensity > 0.f) all_lights.push_back(l);
    }
    // Cameras with a target texture go first, so their images are ready for those without one.
    // Depths 5 (texture), 0 and -1 (no texture) run as 5, -1, 0; ties keep gathering order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });

    const Light* chosen = nullptr;
    // The light named in the settings wins even at zero intensity; the search is then skipped and
    // the frame has no sun.
    if (const Light* s = settings->sun.get(); Live(s) && s->type == LightType::Directional) chosen = s;
    if (!chosen) {
        float best = -1.f;
        for (const Light* l : all_lights)
            if (l->type == LightType::Directional && l->intensity > best) {
                best = l->intensity;
                chosen = l;
            }
    }
    if (chosen && chosen->intensity > 0.f) {
        sun.light = chosen;
        sun.forward = glm::normalize(chosen->direction());
        sun.towards = -sun.forward;
        sun.color = glm::vec3(chosen->color) * chosen->intensity;
        sun.cullingMask = chosen->cullingMask;
        sun.shadowStrength = std::clamp(chosen->shadowStrength, 0.f, 1.f);
        const ShadowQuality allowed = render.quality().EffectiveShadows();
        // A soft light gives 2 only when the quality level allows all shadows; any other permitted
        // pairing gives 1.
        if (allowed != ShadowQuality::Disable && chosen->shadows != LightShadows::None)
            sun.shadowMode = chosen->shadows == LightShadows::Soft && allowed == ShadowQuality::All ? 2 : 1;
    }
    for (const Light* l : all_lights)
        if (l != chosen) lights.push_back(FrameLight::From(*l));
    lightGrid.Build(lights, quality.pixelLightCount);
    sky = ComputeSkyLook(*this);
}

}  // namespace ts
