#pragma once
// On the player's car in a driving scene: pulses the underglow the way the player set it in the
// garage. The glow rises from dark to the stored neon colour and falls back at PulseSpeed intensity
// units per second, one step per frame, for as long as the car lives. A steady neon (speed 0 or
// less, or none stored) is left to the paint loader and nothing else is read.
//
// Reads: 3PulseSpeed (absent 0), then 3neonR..B (absent 0).

#include <memory>

#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/color.h"
#include "platform/render/material.h"

namespace ts {

class LoadNeon : public Component {
  public:
    Ref<GameObject> Neon;  // the object with the underglow Projector
    int CarNumber = 0;     // catalogue car index

    void Start() override;

  private:
    Sequence Pulse();
    void Write(float intensity);

    float PulseSpeed = 0.f;
    Color pulseColor{0.f, 0.f, 0.f, 1.f};
    std::shared_ptr<Material> NeonMat;
    float Nintensity = 0.f;  // the intensity written last, 0..1 (a ramp's last step may overshoot)
};

}  // namespace ts
