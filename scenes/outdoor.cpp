/*
 * Helpers for open-air scenes: the sky's reflection, fog and sun, colliders for scenery, and an
 * invisible fence round the world. SetOutdoorLook gets its sun from AddSun, and the fence gets its
 * walls from AddBoxCollider.
 */
#include "scenes/outdoor.h"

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
    // Starts again from the defaults, so nothing set by an earlier scene carries over. It has to
    // come before the assignments below, which it would otherwise wipe out.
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

// The collider uses the very mesh that is drawn. An object without a MeshFilter is left as it is,
// and its children are not searched.
void MakeSolid(GameObject& object) {
    if (MeshFilter* filter = object.GetComponent<MeshFilter>())
        object.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
}

void AddBoxCollider(GameObject& object, glm::vec3 size, glm::vec3 centre) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.center = centre;
}

// Sides 0 and 1 run along x at +z and -z, sides 2 and 3 along z at +x and -x. With half_size 100
// the walls are centred at 100 and are 202 long, so they reach the outer faces at 101 and close
// the corners. The box centre is at y = 3, so the walls stand from -4 to 10, reaching below ground
// level.
void AddWorldFence(Scene& scene, float half_size) {
    GameObject& fence = scene.CreateObject("WorldFence");
    constexpr float kHeight = 14.f, kThick = 2.f;
    for (int side = 0; side < 4; ++side) {
        GameObject& wall = scene.CreateObject("WorldFenceWall", &fence.transform());
        const bool along_x = side < 2;
        const float sign = side % 2 == 0 ? 1.f : -1.f;
        wall.transform().SetPosition(along_x ? glm::vec3(0.f, 0.f, sign * half_size)
                                             : glm::vec3(sign * half_size, 0.f, 0.f));
        const float length = 2.f * half_size + kThick;
        AddBoxCollider(wall, along_x ? glm::vec3(length, kHeight, kThick) : glm::vec3(kThick, kHeight, length),
                       {0.f, kHeight * 0.5f - 4.f, 0.f});
    }
}

}  // namespace ts
