/*
 * Writes this variant's look into the shared render settings on enabling; without a sun of its
 * own, the previous one stays.
 */
#include "world/environment_look.h"

#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"

namespace ts {

void EnvironmentLook::OnEnable() {
    RenderSettings& look = engine().System<RenderSystem>().settings();
    look.ambientLight = ambientLight;
    look.fogColor = fogColor;
    look.skybox = skybox;
    if (sun) look.sun = sun;
}

}  // namespace ts
