#pragma once
// The crash: anything entering the car's trigger plays one of the crash clips at random and, when
// UseShake, raises onCrash, which the scene wires to its chase camera's shake. The car's own colliders (its
// wheels and body, on the same Rigidbody) never count, or the car would crash into itself at start.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/engine/component.h"

namespace ts {

class CrashSound : public Component {
  public:
    Ref<AudioSource> source;  // taken from this object at start when unset
    std::vector<std::shared_ptr<AudioClip>> crashs;
    bool UseShake = true;
    Event<> onCrash;  // raised on each crash while UseShake

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ts
