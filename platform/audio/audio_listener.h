#pragma once
// The ears of the scene (usually on the camera): 3D sounds are placed and attenuated relative to
// it. Volume and pause are engine-wide, as players expect of a master volume; they are kept by
// the AudioSystem and this component only forwards to them.

#include "platform/engine/component.h"

namespace ts {

class AudioSystem;

class AudioListener : public Component {
  public:
    float volume() const;
    void SetVolume(float volume);
    bool pause() const;
    void SetPause(bool pause);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

  private:
    friend class AudioSystem;
    AudioSystem& System() const;
    AudioSystem* registered_ = nullptr;
};

}  // namespace ts
