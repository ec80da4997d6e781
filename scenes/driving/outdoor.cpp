#include "scenes/driving/outdoor.h"

#include "assets/meshes/asset_textures.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"

namespace ts {

void SetOutdoorLook(Scene& scene, const OutdoorLook& wanted) {
    Engine& engine = scene.engine();
    RenderSettings& look = engine.System<RenderSystem>().settings();
    look = RenderSettings{};
    look.reflection = AssetCubemap(engine.resources(), wanted.dusk ? "Env/DuskCube" : "Env/DayCube");
    look.fog = true;
    look.fogMode = FogMode::Linear;
    look.fogStartDistance = wanted.fogStart;
    look.fogEndDistance = wanted.fogEnd;
    look.fogColor = wanted.fog;
    look.ambientLight = wanted.ambient;
    look.sun = &AddSun(scene, "Sun", nullptr, wanted.sunAngles, wanted.sunColor, wanted.sunIntensity);
}

Light& AddSun(Scene& scene, const std::string& name, Transform* parent, glm::vec3 angles, Color color,
              float intensity) {
    GameObject& sun = scene.CreateObject(name, parent);
    sun.transform().SetEulerAngles(angles);
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.color = color;
    light.intensity = intensity;
    light.shadows = LightShadows::Soft;
    return light;
}

void MakeSolid(GameObject& object) {
    if (MeshFilter* filter = object.GetComponent<MeshFilter>())
        object.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
}

BoxCollider& AddBoxCollider(GameObject& object, glm::vec3 size, glm::vec3 centre, bool trigger) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.center = centre;
    box.isTrigger = trigger;
    return box;
}

}  // namespace ts
