#pragma once
// Plays one of several click sounds; each button passes its own index.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

namespace ts {

class ButtonSound : public Component {
public:
    Ref<AudioSource> Source;
    std::vector<std::shared_ptr<AudioClip>> Clips;

    // An index outside Clips plays nothing rather than a stale clip.
    void MakeSound(int i);
};

}  // namespace ts
