#pragma once
// Tyre smoke behind a sliding wheel: grey puffs from a ParticleSystem on the same object, one per
// `puffSpacing` metres the object moves. Idle for `fadeDelay` seconds, it stops emitting and
// removes itself once its last puff is gone; a scene keeps at most kMaxLiveSmokes of them.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/particle_system.h"

namespace ts {

class SkidSmoke : public Component {
  public:
    using TrackAs = SkidSmoke;

    static constexpr int kMaxLiveSmokes = 64;
    static constexpr int kMaxPuffs = 48;  // per smoke

    float puffSpacing = 0.3f;  // m
    float fadeDelay = 2.f;     // s

    void Awake() override;
    void LateUpdate() override;

    // Grey, rising and fading puffs in world space (so they stay behind as the wheel moves).
    static void SetUpPuffs(ParticleSystem& system);

  private:
    Ref<ParticleSystem> particles_;
    glm::vec3 last_puff_{0.f};
    double last_growth_ = 0.0;
};

}  // namespace ts
