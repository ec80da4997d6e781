#pragma once
// What every outdoor scene sets up the same way: its sky, fog, ambient light and sun, and solid
// ground and scenery for the cars to drive on and bump into.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/render/color.h"

namespace ts {

class BoxCollider;
class GameObject;
class Light;
class Scene;
class Transform;

struct OutdoorLook {
    bool dusk = false;  // the scene starts at dusk (BuildAtmosphere's variant)
    float fogStart = 120.f, fogEnd = 420.f;
    Color fog{0.62f, 0.72f, 0.82f, 1.f};
    Color ambient{0.42f, 0.45f, 0.5f, 1.f};
    glm::vec3 sunAngles{50.f, -35.f, 0.f};  // degrees
    Color sunColor{1.f, 0.96f, 0.9f, 1.f};
    float sunIntensity = 1.15f;
};

// Replaces the scene's look and adds its "Sun", a directional light with soft shadows.
void SetOutdoorLook(Scene& scene, const OutdoorLook& look);
// A directional light with soft shadows on a new object `name`, turned to `angles` (degrees).
Light& AddSun(Scene& scene, const std::string& name, Transform* parent, glm::vec3 angles, Color color,
              float intensity);
// A triangle-mesh collider on the object's own mesh (roads, ground).
void MakeSolid(GameObject& object);
// A box collider `size` around `centre` in the object's space; a trigger reports what enters it.
BoxCollider& AddBoxCollider(GameObject& object, glm::vec3 size, glm::vec3 centre, bool trigger = false);
// Closes the world: the terrain's rim rises into hills towards its edge, and on those hills, at
// `half_size` from the centre, four walls ("WorldFenceNorth", "...South", "...East", "...West", the
// way the ground ends) keep a car from driving off it.
void AddWorldFence(Scene& scene, float half_size);
// What the player sees where the world ends, on the terrain BuildTerrain(seed, ground_size) made: a
// forest line of pines on the rim's hills round the fence at `fence_half_size`, and beyond it a ring
// of hills that meets the sky all round, so no view from the drivable ground finds the world's edge.
// `keep_clear` says where no tree may stand (water, a runway). One draw for the hills and one a side
// for the forest.
void AddWorldEdge(Scene& scene, uint32_t seed, float ground_size, float fence_half_size,
                  const std::function<bool(glm::vec3)>& keep_clear = {});

}  // namespace ts
