#pragma once
// The car-parking kit's horn: loops its clip while on. On() while already on keeps the sound
// going without restarting it, so callers may call it every frame the horn button is held.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

namespace ts {

class ParkingHorn : public Component {
  public:
    Ref<AudioSource> source;  // taken from this object, or added to it, at wake-up when unset
    std::shared_ptr<AudioClip> clip;

    void On();
    void Off();
    bool isOn() const { return on_; }

    void Awake() override;
    std::string Describe() const override;

  private:
    bool on_ = false;
};

}  // namespace ts
