#pragma once
// The active scene's look: fog, ambient light, sky, reflections and the sun. The RenderSystem
// keeps one and resets it to these defaults whenever a scene is unloaded, so each scene's set-up
// starts from a clean slate.

#include <memory>

#include "platform/core/ref.h"
#include "platform/render/color.h"

namespace ts {

class Cubemap;
class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Where glossy surfaces find what they reflect (unless a material has its own _Cube).
enum class EnvironmentSource {
    Sky,      // the scene's own sky, sun and clouds, made again whenever they change
    Studio,   // a dark room with soft light boxes overhead and at the sides (the garage)
    Cubemap,  // the `reflection` picture as it is
};

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;      // exponential modes
    float fogStartDistance = 0.f;  // linear
    float fogEndDistance = 300.f;  // linear
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.f};
    float ambientIntensity = 1.f;
    // Drawn by cameras that clear to Skybox; null: the backend's procedural gradient sky.
    std::shared_ptr<Material> skybox;
    EnvironmentSource environment = EnvironmentSource::Sky;
    // Environment reflections for materials without their own _Cube, with EnvironmentSource::Cubemap.
    std::shared_ptr<Cubemap> reflection;
    float reflectionIntensity = 1.f;
    // 0 clear … 1 fully overcast: the procedural sky's colours go over to the fog colour's grey.
    float overcast = 0.f;
    // The directional light that the sky's sun disc, sun shafts and the shadow map follow; absent:
    // the brightest directional light.
    Ref<Light> sun;

    // How much of an object's colour survives the fog at `distance` from the camera: 1 = clear,
    // 0 = all fog (1 whenever fog is off). The GPU shaders use the same formulas.
    float FogFactor(float distance) const;
};

}  // namespace ts
