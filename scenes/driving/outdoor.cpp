/*
 * Sets up the light, fog and solid surroundings of an outdoor scene. The look goes into the render
 * system's settings, which belong to the engine and not to the scene, while the sun, fence and
 * edge are objects of the scene. The fence is invisible box colliders, and the edge is the scenery
 * seen beyond it, so both should be given the same half size. Trees and hills take the terrain's
 * seed, which ties them to the ground they stand on.
 */
#include "scenes/driving/outdoor.h"

#include <cmath>
#include <vector>

#include <glm/vec4.hpp>

#include "assets/meshes/world_pieces.h"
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
    // Starts from the defaults so that no setting of an earlier scene carries over. It has to come
    // first, as it also clears the sun pointer set at the end.
    look = RenderSettings{};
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
    // An object without a MeshFilter gets no collider. The collider takes the mesh the filter
    // holds now, so give the object its mesh first.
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

void AddWorldFence(Scene& scene, float half_size) {
    GameObject& fence = scene.CreateObject("WorldFence");
    // The walls stand on the hills (about 5 m high) and reach from below the ground to 14 m.
    constexpr float kTop = 6.f, kHeight = 20.f, kThick = 2.f;
    const char* names[] = {"WorldFenceNorth", "WorldFenceSouth", "WorldFenceEast", "WorldFenceWest"};
    for (int side = 0; side < 4; ++side) {
        GameObject& wall = scene.CreateObject(names[side], &fence.transform());
        const bool along_x = side < 2;
        // Even sides lie on the positive axis and odd ones on the negative: north +z, south -z,
        // east +x, west -x.
        const float sign = side % 2 == 0 ? 1.f : -1.f;
        wall.transform().SetPosition(along_x ? glm::vec3(0.f, kTop, sign * half_size)
                                             : glm::vec3(sign * half_size, kTop, 0.f));
        if (!along_x) wall.transform().SetEulerAngles({0.f, 90.f * sign, 0.f});
        // The extra thickness closes the corners: with a half size of 200 a wall is 402 m long and
        // ends at 201, level with the outer face of its neighbour.
        const float length = 2.f * half_size + kThick;
        // Each wall faces out of the world, so "in front of it" is beyond the ground's end.
        if (along_x && sign < 0.f) wall.transform().SetEulerAngles({0.f, 180.f, 0.f});
        // The box's centre is 10 - 12 = -2 from the wall's origin at 6 m, so it spans 20 m round a
        // height of 4 m, from -6 to 14.
        AddBoxCollider(wall, {length, kHeight, kThick}, {0.f, kHeight * 0.5f - 12.f, 0.f});
    }
}

void AddWorldEdge(Scene& scene, uint32_t seed, float ground_size, float fence_half_size,
                  const std::function<bool(glm::vec3)>& keep_clear) {
    GameObject& edge = scene.CreateObject("WorldEdge");
    // Three staggered rows a side just beyond the fence, where no car reaches them (they stand
    // without colliders), each tree nudged and sized by a hash of its place so the line never looks
    // planted.
    constexpr float kSpacing = 7.f;
    constexpr int kRows = 3;
    const char* sides[] = {"North", "South", "East", "West"};
    // Keeps the fraction of a large sine, a value from 0 to 1 that depends on the inputs alone, so
    // the same arguments build the same forest each time.
    auto hash = [](float a, float b) {
        const float h = std::sin(a * 12.9898f + b * 78.233f) * 43758.5453f;
        return h - std::floor(h);
    };
    for (int side = 0; side < 4; ++side) {
        std::vector<glm::vec4> trees;
        const float reach = fence_half_size + 30.f;
        for (int row = 0; row < kRows; ++row) {
            // The rows start 4, 13 and 22 m beyond the fence; the outward nudge is at most 2.5 m,
            // so the nearest tree still stands 1.5 m outside the fence line.
            const float inset = fence_half_size + 4.f + row * 9.f;
            for (float along = -reach; along <= reach; along += kSpacing) {
                const float jitter_along = (hash(along, row + side * 7.f) - 0.5f) * kSpacing * 0.8f;
                const float jitter_out = (hash(row + side * 3.f, along) - 0.5f) * 5.f;
                // The middle row is shifted by half a spacing, 3.5 m, to fill the gaps of the rows
                // before and behind it.
                const float u = along + jitter_along + (row % 2) * kSpacing * 0.5f;
                const float v = inset + jitter_out;
                // Turns the same strip, u along the side and v outwards, onto each side in the
                // order of the names above.
                const glm::vec2 at = side == 0 ? glm::vec2(u, v)
                                   : side == 1 ? glm::vec2(-u, -v)
                                   : side == 2 ? glm::vec2(v, -u)
                                               : glm::vec2(-v, u);
                // The foot is sunk 0.3 m so that no trunk hangs over sloping ground; keep_clear is
                // asked about this final, nudged place.
                const glm::vec3 foot{at.x, TerrainHeight(seed, ground_size, at.x, at.y) - 0.3f, at.y};
                if (keep_clear && keep_clear(foot)) continue;
                trees.push_back({foot, 1.1f + 0.8f * hash(at.y, at.x)});
            }
        }
        BuildForestLine(scene, &edge.transform(), std::to_string(seed) + sides[side] + std::to_string(static_cast<int>(ground_size)), trees);
    }
    // From the fence out past the ground's edge, solid as the ground it carries on from.
    GameObject& hills =
        BuildDistantHills(scene, &edge.transform(), seed, fence_half_size, 170.f);
    MakeSolid(hills);
}

}  // namespace ts
