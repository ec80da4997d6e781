#pragma once
// Asynchronous loading screen with a progress bar. Whoever starts a load runs the returned
// sequence on its own component: StartSequence(loadingScreen->LoadScene("Track1")).

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"

namespace ts {

class LoadingScreen : public Component {
public:
    Ref<Image> LoadingBar;             // fill amount shows the load's progress
    Ref<GameObject> LoadingScreenUI;   // shown when the load starts

    Sequence LoadScene(std::string SceneName);

    const std::shared_ptr<AsyncOperation>& operation() const { return async; }

private:
    std::shared_ptr<AsyncOperation> async;
};

}  // namespace ts
