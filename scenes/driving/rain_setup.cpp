#include "scenes/driving/rain_setup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "world/rain_mood.h"
#include "world/weather.h"

namespace ts {

namespace {

// A few streaks on one clear picture, so each particle draws a handful of drops and the shower
// reads as rain at the emission rates weather uses.
std::shared_ptr<Texture> RainStreaks() {
    constexpr int kWidth = 64, kHeight = 256;
    auto texture = std::make_shared<Texture>(kWidth, kHeight);
    texture->name = "RainStreaks";
    texture->wrapMode = WrapMode::Clamp;
    struct Streak {
        float x, top, bottom, alpha;
    };
    const Streak streaks[] = {{5.5f, 0.05f, 0.70f, 0.9f},  {14.f, 0.30f, 0.95f, 0.7f},
                              {22.5f, 0.00f, 0.55f, 0.8f}, {31.f, 0.40f, 1.00f, 1.0f},
                              {39.5f, 0.10f, 0.80f, 0.6f}, {48.f, 0.50f, 0.98f, 0.85f},
                              {57.5f, 0.02f, 0.45f, 0.75f}};
    for (const Streak& streak : streaks) {
        for (int y = 0; y < kHeight; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / kHeight;
            if (v < streak.top || v > streak.bottom) continue;
            // Brightest at the drop's head, thinning out along its trail.
            const float along = (v - streak.top) / (streak.bottom - streak.top);
            const float body = std::min(1.f, along * 6.f) * (0.35f + 0.65f * along);
            for (int x = 0; x < kWidth; ++x) {
                const float across = std::abs(static_cast<float>(x) + 0.5f - streak.x);
                if (across > 1.5f) continue;
                const float a = streak.alpha * body * (1.f - across / 1.5f);
                const Color was = texture->GetPixel(x, y);
                texture->SetPixel(x, y, {1.f, 1.f, 1.f, std::max(was.a, a)});
            }
        }
    }
    return texture;
}

}  // namespace

Weather& AddRain(Scene& scene) {
    GameObject& weather_object = scene.CreateObject("Weather");
    // Pitched down so the emitter's forward axis, along which drops fly, points at the ground.
    weather_object.transform().SetEulerAngles({90.f, 0.f, 0.f});
    ParticleSystem& rain = weather_object.AddComponent<ParticleSystem>();
    rain.playOnAwake = false;
    rain.shape = ParticleShape::Box;
    // Around the camera only: drops further out are too thin to see and would thin the shower.
    rain.boxSize = {22.f, 22.f, 0.5f};
    rain.startSpeed = {23.f, 27.f};
    rain.startLifetime = {0.75f, 0.85f};
    rain.startSize = {1.f, 1.3f};  // a sheet of streaks across; its length comes from the speed
    rain.renderMode = ParticleRenderMode::Stretched;
    rain.lengthScale = 1.2f;
    rain.velocityScale = 0.08f;
    rain.startColor = {0.84f, 0.88f, 0.95f, 0.8f};
    rain.texture = RainStreaks();
    rain.cameraFadeDistance = 2.5f;  // gone within 2.5 m, full from 5 m
    rain.simulationSpace = ParticleSimulationSpace::World;
    // The heaviest rain (299 a second for 0.85 s) stays under this.
    rain.maxParticles = 300;
    rain.rateOverTime = 0.f;
    AudioSource& sound = weather_object.AddComponent<AudioSource>();
    sound.playOnAwake = false;
    sound.clip = LoadSound(scene.engine(), SoundId::Rain);
    sound.volume = 0.6f;
    Weather& weather = weather_object.AddComponent<Weather>();
    // A shower or a dry spell lasts a while before the next draw, as weather does.
    weather.FadeTime = 25.f;
    weather.offset = {0.f, 16.f, 5.f};
    weather.particles = &rain;
    weather.source = &sound;
    weather_object.AddComponent<RainMood>().weather = &weather;
    return weather;
}

}  // namespace ts
