/*
 * Finds a builder by name and runs it for the given scene and parent; an unknown name is logged
 * and gives null.
 */
#include "platform/engine/object_templates.h"

#include "platform/engine/scene.h"

namespace ts {

GameObject* ObjectTemplates::Instantiate(std::string_view name, Scene& scene, Transform* parent) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error(Str("no object template named '", name, "'"));
        return nullptr;
    }
    return &it->second(scene, parent);
}

}  // namespace ts
