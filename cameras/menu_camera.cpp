/*
 * Switches its object off at start when the active scene's name has kGarageScene anywhere in it.
 */
#include "cameras/menu_camera.h"

#include "core/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

void MenuCamera::Start() {
    if (engine().activeScene().name().find(kGarageScene) != std::string::npos)
        gameObject().SetActive(false);
}

}  // namespace ts
