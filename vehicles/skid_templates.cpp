/*
 * Registers two factories, each making an object under the given parent and adding its effect
 * component. SkidMarks spawns nothing for an unregistered name, so this has to run before the
 * first skid.
 */
#include "vehicles/skid_templates.h"

#include "platform/engine/engine.h"
#include "vehicles/skid_smoke.h"
#include "vehicles/skid_trail.h"

namespace ts {

void RegisterSkidTemplates(Engine& engine) {
    engine.templates().Register(kSkidTrailTemplate, [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& go = scene.CreateObject(kSkidTrailTemplate, parent);
        go.AddComponent<SkidTrail>();
        return go;
    });
    engine.templates().Register(kSkidSmokeTemplate, [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& go = scene.CreateObject(kSkidSmokeTemplate, parent);
        go.AddComponent<SkidSmoke>();
        return go;
    });
}

}  // namespace ts
