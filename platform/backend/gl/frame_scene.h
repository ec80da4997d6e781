#pragma once
// What one frame draws, gathered once from the active and the persistent scene and shared by
// every camera: the drawable renderers, lights, projectors and particle systems, the sun, and
// the settings in force.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/backend/gl/light_grid.h"
#include "platform/backend/gl/light_selection.h"
#include "platform/backend/gl/sky_look.h"
#include "platform/render/quality_settings.h"

namespace ts {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class Projector;
class Renderer;
class RenderSystem;
struct RenderSettings;

struct FrameSun {
    const Light* light = nullptr;
    glm::vec3 towards{0.f, 1.f, 0.f};   // unit vector pointing at the sun
    glm::vec3 forward{0.f, -1.f, 0.f};  // where its light travels
    glm::vec3 color{0.f};               // colour × intensity
    uint32_t cullingMask = 0;
    // The shadow the quality level and the light allow: 0 none, 1 hard, 2 soft.
    int shadowMode = 0;
    float shadowStrength = 1.f;
};

struct FrameScene {
    std::vector<Camera*> cameras;  // drawing order
    std::vector<Renderer*> renderers;
    std::vector<MeshRenderer*> shadowCasters;
    std::vector<Projector*> projectors;
    std::vector<ParticleSystem*> particles;
    std::vector<FrameLight> lights;  // every light but the sun
    LightGrid lightGrid;             // `lights` sorted into cells for the per-pixel pass
    FrameSun sun;
    SkyLook sky;
    const RenderSettings* settings = nullptr;
    QualityLevel quality;
    float shadowDistance = 0.f;

    // Refills this from the engine's scenes (keeps the vectors' storage between frames).
    void Gather(Engine& engine, RenderSystem& render);
};

}  // namespace ts
