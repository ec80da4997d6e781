/*
 * Switches shadows in the render system's shared quality settings and sets the far clip plane of
 * one camera. That camera is looked up once, in Start, which replaces a reference assigned
 * earlier.
 */
#include "world/shadow_manager.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_system.h"

namespace ts {

void ShadowManager::Start() {
    myCamera = gameObject().GetComponent<Camera>();
}

void ShadowManager::ShadowOn() {
    engine().System<RenderSystem>().quality().shadowsEnabled = true;
}

void ShadowManager::ShadowOff() {
    engine().System<RenderSystem>().quality().shadowsEnabled = false;
}

// Without a camera the call does nothing, and Describe reports a far distance of 0.
void ShadowManager::SetViewDistance(float far_clip) {
    if (myCamera) myCamera->farClipPlane = far_clip;
}

std::string ShadowManager::Describe() const {
    return Str("shadows=", engine().System<RenderSystem>().quality().shadowsEnabled ? "on" : "off",
               " far=", myCamera ? myCamera->farClipPlane : 0.f);
}

}  // namespace ts
