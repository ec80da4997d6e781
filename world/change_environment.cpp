/*
 * Shows one variant object at a time and gives the render settings the matching reflection; an
 * index out of range returns before anything is touched.
 */
#include "world/change_environment.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_system.h"

namespace ts {

void ChangeEnvironment::ChangeEnvironmentVoid(int i) {
    if (i < 0 || i >= static_cast<int>(environment.size())) {
        Log::Warn(Str("environment: no variant ", i, " of ", environment.size()));
        return;
    }
    // Everything goes off before the chosen one comes on, so an object listed under two indices
    // still ends up shown.
    for (const Ref<GameObject>& variant : environment)
        if (variant) variant->SetActive(false);
    if (environment[static_cast<size_t>(i)]) environment[static_cast<size_t>(i)]->SetActive(true);
    RenderSettings& look = engine().System<RenderSystem>().settings();
    // Stays null without a matching maker, and assigning it then clears the previous variant's
    // reflection.
    std::shared_ptr<Cubemap> cube;
    if (look.environment == EnvironmentSource::Cubemap && i < static_cast<int>(Reflection.size()) &&
        Reflection[static_cast<size_t>(i)])
        cube = Reflection[static_cast<size_t>(i)]();
    look.reflection = std::move(cube);
    current_ = i;
}

std::string ChangeEnvironment::Describe() const {
    return Str("current=", current_, " variants=", environment.size());
}

}  // namespace ts
