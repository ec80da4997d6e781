/*
 * Measures the distance to the main camera each frame and picks one of three cost levels for the
 * light. Without a main camera or a light, the last state and Distance stay as they were.
 */
#include "world/light_optimization.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace ts {

void LightOptimization::Start() {
    if (!lightComponent) lightComponent = gameObject().GetComponent<Light>();
}

void LightOptimization::Update() {
    Camera* main = Camera::Main(scene());
    if (!main || !lightComponent) return;
    Distance = glm::distance(transform().position(), main->transform().position());
    // With LodDistance 20, a light at 20 is per pixel, at 40 per vertex and past 40 off. At the
    // default 0, only a distance of exactly 0 keeps it on.
    if (Distance <= LodDistance) {
        lightComponent->SetEnabled(true);
        lightComponent->renderMode = LightRenderMode::ForcePixel;
    } else if (Distance <= 2.f * LodDistance) {
        lightComponent->SetEnabled(true);
        lightComponent->renderMode = LightRenderMode::ForceVertex;
    } else {
        lightComponent->SetEnabled(false);
        lightComponent->renderMode = LightRenderMode::ForceVertex;
    }
}

std::string LightOptimization::Describe() const {
    const char* mode = "none";
    // The enabled check comes first because a light switched off by distance also carries
    // ForceVertex.
    if (lightComponent)
        mode = !lightComponent->enabled()                                  ? "off"
               : lightComponent->renderMode == LightRenderMode::ForcePixel ? "pixel"
                                                                           : "vertex";
    return Str("Distance=", Distance, " LodDistance=", LodDistance, " light=", mode);
}

}  // namespace ts
