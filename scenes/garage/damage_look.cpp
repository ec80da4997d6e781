/*
 * Gives a car a worn look by laying a second, slightly larger copy of its body over it in a
 * see-through, dull brown material. The result starts hidden, and the caller switches it on
 * through the returned object.
 */
#include "scenes/garage/damage_look.h"

#include <memory>

#include "assets/meshes/asset_textures.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace ts {
namespace {

// Made on the first request and then shared under its name. The alpha of 0.62 lets the paint show
// through, which is why it goes in the transparent queue.
std::shared_ptr<Material> ScuffMaterial(Resources& resources) {
    return resources.GetOrAdd<Material>("Garage/Scuffs", [&resources] {
        auto m = std::make_shared<Material>(shaders::kStandard, "Garage/Scuffs");
        m->SetColor({0.24f, 0.19f, 0.15f, 0.62f});
        m->SetFloat(props::kGlossiness, 0.1f);
        m->SetFloat(props::kMetallic, 0.f);
        m->SetMainTexture(AssetTexture(resources, "Env/Concrete"));
        m->renderQueue = render_queue::kTransparent;
        return m;
    });
}

}  // namespace

GameObject& BuildDamageLook(Scene& scene, GameObject& car) {
    Transform* body = car.transform().Find("Body");
    // Without a "Body" child the look hangs on the car itself and stays an empty object, so the
    // caller still gets one to switch.
    Transform* parent = body ? body : &car.transform();
    GameObject& look = scene.CreateObject("DamageLook", parent);
    // A hair larger than the body, so the scuffs sit on its paint without flickering into it.
    look.transform().SetLocalScale({1.012f, 1.01f, 1.008f});
    MeshFilter* body_mesh = body ? body->gameObject().GetComponent<MeshFilter>() : nullptr;
    if (body_mesh) {
        look.AddComponent<MeshFilter>().mesh = body_mesh->mesh;
        std::shared_ptr<Material> scuffs = ScuffMaterial(scene.engine().resources());
        look.AddComponent<MeshRenderer>().materials = {scuffs, scuffs};
    }
    look.SetActive(false);
    return look;
}

}  // namespace ts
