#pragma once
// On the car, called by the horn button: plays the horn clip once; presses may overlap.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

namespace ts {

class Horn : public Component {
  public:
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> CLip;

    void Horny();
    std::string Describe() const override;
};

}  // namespace ts
