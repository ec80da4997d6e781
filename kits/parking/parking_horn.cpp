/*
 * Plays a looping clip through an audio source, with on_ recording the request separately from
 * whether sound is really playing.
 */
#include "kits/parking/parking_horn.h"

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

void ParkingHorn::Awake() {
    if (source) return;
    AudioSource* own = GetComponent<AudioSource>();
    if (!own) {
        own = &gameObject().AddComponent<AudioSource>();
        own->playOnAwake = false;
    }
    source = own;
}

void ParkingHorn::On() {
    // A source that has stopped while on_ is set falls through and is started again.
    if (on_ && source && source->isPlaying()) return;
    on_ = true;
    if (!source || !clip) {
        Log::Warn(Str("ParkingHorn on ", gameObject().name(), ": no ", source ? "clip" : "audio source"));
        return;
    }
    if (source->clip != clip) source->clip = clip;
    source->loop = true;
    source->Play();
}

void ParkingHorn::Off() {
    on_ = false;
    // The source is stopped only while it still holds the horn's clip, so another clip put on it
    // keeps playing.
    if (source && source->clip == clip) source->Stop();
}

std::string ParkingHorn::Describe() const {
    return Str("on=", on_ ? 1 : 0, " playing=", source && source->isPlaying() ? 1 : 0);
}

}  // namespace ts
