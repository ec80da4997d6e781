#include "core/loading_sequence.h"

#include "platform/engine/engine.h"

namespace ts {

Sequence RunLoadingSequence(Engine& engine, std::string scene_name, std::shared_ptr<AsyncOperation>& async,
                            Ref<Image> loading_bar, Ref<GameObject> loading_screen_ui) {
    async = engine.scenes().LoadSceneAsync(scene_name);
    // A scene the build lacks has been reported by the scene manager; showing the overlay then
    // would leave the player stuck behind it, so the screen stays as it is.
    if (!async) co_return;
    if (loading_screen_ui) loading_screen_ui->SetActive(true);
    // The screen is never hidden here: the new scene replaces it.
    while (!async->isDone()) {
        if (loading_bar) loading_bar->SetFillAmount(async->progress());
        co_await NextFrame();
    }
}

}  // namespace ts
