#pragma once
// Rain that comes and goes: every FadeTime seconds a coin flip decides whether it rains. The rain
// emitter and its looping sound sit on this object, which stays at a fixed offset from the main
// camera (it does not turn with it).

#include <glm/vec3.hpp>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace ts {

class Weather : public Component {
  public:
    static constexpr int kMinRainRate = 150;  // particles per second, inclusive
    static constexpr int kMaxRainRate = 299;

    Ref<Camera> cam;  // re-taken every frame
    glm::vec3 offset{0.f};
    Ref<ParticleSystem> particles;
    Ref<AudioSource> source;
    float FadeTime = 3.f;  // seconds between two draws
    bool IsRaining = false;

    void Start() override;
    void Update() override;

    int draws() const { return draws_; }
    std::string Describe() const override;

  private:
    Sequence ChangeWeather();
    void Draw();

    int draws_ = 0;
};

}  // namespace ts
