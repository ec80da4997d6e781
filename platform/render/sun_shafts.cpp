/*
 * Finds the sun as a point in the world and then projects it onto the camera's viewport. The
 * result is empty when there is no sun or when the point is not in front of the camera.
 */
#include "platform/render/sun_shafts.h"
#include "platform/core/log.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"

namespace ts {

std::optional<glm::vec3> SunShafts::SunWorldPosition(const Camera& camera) const {
    const Light* light = nullptr;
    if (GameObject* object = sun.get()) {
        light = object->GetComponent<Light>();
        // An object without a directional light counts as a sun at its own position.
        if (!light || light->type != LightType::Directional) return object->transform().position();
    } else if (RenderSystem* render = engine().FindSystem<RenderSystem>()) {
        light = render->settings().sun.get();
    }
    if (!light) return std::nullopt;
    // A directional sun sits infinitely far against its direction; the far plane is far enough.
    const glm::vec3 eye = camera.transform().position();
    // The factor keeps the point short of the far plane: with a unit direction and a far plane of
    // 1000 it lies 900 from the eye.
    return eye - light->direction() * (camera.farClipPlane * 0.9f);
}

std::optional<glm::vec2> SunShafts::SunViewportPoint(const Camera& camera) const {
    auto world = SunWorldPosition(camera);
    if (!world) return std::nullopt;
    const glm::vec3 vp = camera.WorldToViewportPoint(*world);
    if (vp.z <= 0.f) return std::nullopt;
    return glm::vec2(vp);
}

std::string SunShafts::Describe() const {
    return Str("intensity ", intensity);
}

}  // namespace ts
