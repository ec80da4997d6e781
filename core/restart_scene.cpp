/*
 * Polls the engine's input on each Update, keeping no state between calls.
 */
#include "core/restart_scene.h"

#include "platform/engine/engine.h"

namespace ts {

void RestartScene::Update() {
    if (engine().input().GetKeyDown(RestartKey)) engine().scenes().LoadScene(Scene);
}

}  // namespace ts
