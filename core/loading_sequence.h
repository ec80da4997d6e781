#pragma once
// The loading sequence shared by LoadingScreen and Loding: start an asynchronous load, show the
// loading screen, and fill the bar with the load's progress every frame until the load is done.

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"

namespace ts {

class Engine;

// `async` is the caller's field, so it can be inspected while the load runs.
Sequence RunLoadingSequence(Engine& engine, std::string scene_name, std::shared_ptr<AsyncOperation>& async,
                            Ref<Image> loading_bar, Ref<GameObject> loading_screen_ui);

}  // namespace ts
