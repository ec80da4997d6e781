#pragma once
// A headless engine with one scene holding an AudioListener at the origin, facing +Z, plus clip
// makers whose samples say where in the clip they are.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts::audio_test {

inline constexpr int kRate = 48000;
inline constexpr float kFrame = 1.f / 60.f;

inline std::shared_ptr<AudioClip> ConstantClip(float seconds, float value = 1.f, int channels = 1,
                                               int rate = kRate) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    return AudioClip::Create("constant", rate, channels, std::vector<float>(frames * channels, value));
}

// Mono; sample i holds i / frames, so a mixed value tells the clip position it came from.
inline std::shared_ptr<AudioClip> RampClip(int frames, int rate = kRate) {
    std::vector<float> data(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) data[i] = static_cast<float>(i) / frames;
    return AudioClip::Create("ramp", rate, 1, std::move(data));
}

class AudioFixture : public ::testing::Test {
  public:
    // Builds the scene; `extra` adds objects during set-up (their Awake and OnEnable run after it).
    void Boot(std::function<void(Scene&)> extra = {}) {
        engine.scenes().Register({"Test",
                                  [this, extra](Scene& s) {
                                      auto& ears = s.CreateObject("Ears");
                                      listener = &ears.AddComponent<AudioListener>();
                                      if (extra) extra(s);
                                  },
                                  {}});
        ASSERT_TRUE(engine.Boot("Test"));
    }

    // A source made at run time: it plays only when `play` is set (its clip arrives after Awake).
    AudioSource& AddSource(std::shared_ptr<AudioClip> clip, bool play = true, std::string name = "Source") {
        if (!booted()) Boot();
        auto& go = engine.activeScene().CreateObject(std::move(name));
        auto& source = go.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        if (play) source.Play();
        return source;
    }

    void Run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }

    // The last frame's sound, as the device backend would fetch it.
    std::vector<float> MixLastFrame(int rate = kRate) {
        const int frames = audio().FramesToMix(rate);
        std::vector<float> out(2 * static_cast<size_t>(frames), -9.f);
        audio().Mix(out.data(), frames, rate);
        return out;
    }

    AudioSystem& audio() { return engine.System<AudioSystem>(); }
    bool booted() const { return listener != nullptr; }

    Engine engine;
    AudioListener* listener = nullptr;
};

}  // namespace ts::audio_test
