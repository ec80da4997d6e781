// One 60 Hz frame of audio at 48 kHz: the audio module's advance and mix of N playing voices,
// against the floor of simply adding N ready-made buffers into a stereo output.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace {

// Measures how the audio system's cost for one frame grows with the number of voices. The first
// benchmark boots a scene with one listener and N looping sources, then repeats the advance, the
// frame count and the mix; the second adds N plain buffers by hand. Both count one item per voice
// and iteration, so their items per second compare directly. Tone supplies the samples for both.
constexpr int kRate = 48000;
constexpr float kFrame = 1.f / 60.f;

std::vector<float> Tone(int frames, int channels) {
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    // The remainder runs from 0 to 2000, so samples lie between -1 and 1: i = 1 gives 1916, which
    // becomes 0.916. The same data comes out on every run.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>((i * 7919) % 2001) / 1000.f - 1.f;
    return data;
}

void BM_AdvanceAndMix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    ts::Log::SetEcho(false);
    ts::Engine engine;
    engine.scenes().Register({"Bench",
                              [&](ts::Scene& s) {
                                  s.CreateObject("Ears").AddComponent<ts::AudioListener>();
                                  for (int i = 0; i < voices; ++i) {
                                      auto& source = s.CreateObject("Voice").AddComponent<ts::AudioSource>();
                                      // Mixed rates and pitches so every voice resamples.
                                      const int rate = i % 2 ? 44100 : 22050;
                                      // Even voices are mono at 22,050 Hz and odd ones stereo at
                                      // 44,100 Hz. Each clip lasts one second.
                                      source.clip = ts::AudioClip::Create("tone", rate, 1 + i % 2,
                                                                          Tone(rate, 1 + i % 2));
                                      // A one-second clip would run out during the timing, and the
                                      // mix would then have fewer voices to work on.
                                      source.loop = true;
                                      source.pitch = 0.8f + 0.01f * i;
                                      source.volume = 0.1f;
                                      // Voices 0, 3, 6 and so on are flat and the rest fully
                                      // spatial, so 8 voices split into 3 and 5.
                                      source.spatialBlend = i % 3 ? 1.f : 0.f;
                                      source.transform().SetPosition({float(i % 7), 0.f, float(i % 5)});
                                  }
                              },
                              {}});
    engine.Boot("Bench");
    // One frame before the loop keeps first-frame work out of the timing.
    engine.Frame(kFrame);
    auto& audio = engine.System<ts::AudioSystem>();
    std::vector<float> out(2 * 4096);
    for (auto _ : state) {
        audio.PostLateUpdate(kFrame);
        const int frames = audio.FramesToMix(kRate);
        audio.Mix(out.data(), frames, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_AdvanceAndMix)->Arg(8)->Arg(32);

// Baseline: the same number of voices already at the output rate, added with a gain per side.
void BM_BaselineAddBuffers(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = kRate / 60;
    std::vector<std::vector<float>> buffers;
    for (int i = 0; i < voices; ++i) buffers.push_back(Tone(frames, 1));
    std::vector<float> out(2 * frames);
    for (auto _ : state) {
        // The voices are added onto what the buffer holds, so it must be cleared for each frame.
        std::fill(out.begin(), out.end(), 0.f);
        for (const auto& b : buffers)
            for (int f = 0; f < frames; ++f) {
                out[2 * f] += b[f] * 0.07f;
                out[2 * f + 1] += b[f] * 0.07f;
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_BaselineAddBuffers)->Arg(8)->Arg(32);

}  // namespace
