/*
 * Plays the clip chosen by index through a single source, staying silent without a source and
 * logging a warning for a bad index.
 */
#include "presentation/button_sound.h"

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

void ButtonSound::MakeSound(int i) {
    if (!Source) return;
    if (i < 0 || i >= static_cast<int>(Clips.size())) {
        Log::Warn(Str("ButtonSound on '", gameObject().name(), "' has no clip ", i));
        return;
    }
    Source->clip = Clips[i];
    Source->Play();
}

}  // namespace ts
