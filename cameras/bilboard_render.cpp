/*
 * Copies the main camera's rotation on each update; with no main camera, nothing changes.
 */
#include "cameras/bilboard_render.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace ts {

void BilboardRender::Update() {
    if (Camera* main = Camera::Main(scene())) transform().SetRotation(main->transform().rotation());
}

}  // namespace ts
