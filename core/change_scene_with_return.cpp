/*
 * Checks both Enter keys every frame and loads the configured scene on a press.
 */
#include "core/change_scene_with_return.h"

#include "platform/engine/engine.h"

namespace ts {

void ChangeSceneWithReturn::Update() {
    Input& input = engine().input();
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) engine().scenes().LoadScene(scene);
}

}  // namespace ts
