/*
 * Hands this component's fields to the shared sequence, which sets async by reference for
 * operation() to return.
 */
#include "core/loading_screen.h"

#include "core/loading_sequence.h"

namespace ts {

Sequence LoadingScreen::LoadScene(std::string SceneName) {
    return RunLoadingSequence(engine(), std::move(SceneName), async, LoadingBar, LoadingScreenUI);
}

}  // namespace ts
