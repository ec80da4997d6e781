/*
 * Connects a listener component to the shared AudioSystem, which holds the volume and pause state.
 * registered_ is set from OnEnable to OnDisable, so the system hears of each enable and its
 * matching end.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

AudioListener::~AudioListener() {
    // Still set only if the listener is freed without OnDisable having run.
    if (registered_) registered_->ListenerDisabled(*this);
}

AudioSystem& AudioListener::System() const {
    return engine().System<AudioSystem>();
}

float AudioListener::volume() const {
    return System().masterVolume;
}

void AudioListener::SetVolume(float volume) {
    // Tested before the clamp because std::clamp would let NaN through; infinity is refused too,
    // not cut to 1.
    if (!std::isfinite(volume)) {
        Log::Warn(Str("AudioListener volume ", volume, " is not a number; keeping ", System().masterVolume));
        return;
    }
    System().masterVolume = std::clamp(volume, 0.f, 1.f);
}

bool AudioListener::pause() const {
    return System().paused;
}
void AudioListener::SetPause(bool pause) {
    System().paused = pause;
}

void AudioListener::OnEnable() {
    registered_ = &System();
    registered_->ListenerEnabled(*this);
}

void AudioListener::OnDisable() {
    if (registered_) registered_->ListenerDisabled(*this);
    registered_ = nullptr;
}

}  // namespace ts
