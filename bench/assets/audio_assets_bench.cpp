// Generating the game's sounds and one song, each against the floor of filling the same number
// of samples with a plain sine (what any generator must at least spend writing its output).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/audio/music_library.h"
#include "assets/audio/sound_library.h"
#include "assets/audio/sound_tools.h"
#include "platform/audio/voice_mixer.h"

namespace {

void SineFill(benchmark::State& state, size_t samples) {
    std::vector<float> out(samples);
    for (auto _ : state) {
        float phase = 0.f;
        for (float& s : out) {
            s = std::sin(phase);
            phase += 0.0627f;
            if (phase > 6.2831853f) phase -= 6.2831853f;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

void Sound(benchmark::State& state, ts::SoundId id) {
    size_t samples = 0;
    for (auto _ : state) {
        auto clip = ts::MakeSound(id);
        samples = clip->data().size();
        benchmark::DoNotOptimize(clip.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

// The first ten seconds of a song, rendered as a player would slice it over frames.
void SongStart(benchmark::State& state, std::string name) {
    size_t samples = 0;
    for (auto _ : state) {
        auto renderer = ts::MakeSongRenderer(name);
        const int frames = 10 * renderer->song().sample_rate;
        while (renderer->renderedFrames() < frames) renderer->RenderSome(renderer->song().sample_rate / 60);
        samples = static_cast<size_t>(renderer->renderedFrames()) * 2;
        benchmark::DoNotOptimize(renderer->clip().get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

void WholeSong(benchmark::State& state, std::string name) {
    size_t samples = 0;
    for (auto _ : state) {
        auto clip = ts::MakeSong(name);
        samples = clip->data().size();
        benchmark::DoNotOptimize(clip.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}

// The music's cost on the main thread for one 60 Hz frame, as the game used to pay it: a
// sixtieth of a second synthesised into the song's full-length clip, then mixed from it.
void MusicFrameRendered(benchmark::State& state, std::string name) {
    constexpr int kOut = 48000, kFrameOut = kOut / 60;
    std::vector<float> out(2 * kFrameOut);
    auto renderer = ts::MakeSongRenderer(name);
    const int rate = renderer->song().sample_rate;
    for (auto _ : state) {
        if (renderer->done()) {
            state.PauseTiming();
            renderer = ts::MakeSongRenderer(name);
            state.ResumeTiming();
        }
        const int at = renderer->renderedFrames();
        renderer->RenderSome(rate / 60);
        ts::VoiceSpan span{renderer->clip().get(), static_cast<double>(at), static_cast<double>(rate), 0.0,
                           {1.f, 1.f}, false, false};
        ts::MixVoice(span, out.data(), kFrameOut, kOut);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["music_bytes_held"] = static_cast<double>(renderer->clip()->data().size() * sizeof(float));
}

// The same frame now: the song is made on its stream's thread; the main thread tells the stream
// where the playhead is and mixes the frame from the ring.
void MusicFrameStreamed(benchmark::State& state, std::string name) {
    constexpr int kOut = 48000, kFrameOut = kOut / 60;
    std::vector<float> out(2 * kFrameOut);
    auto stream = ts::MakeSongStream(name, 0.1);
    ts::AudioStream& ring = *stream->clip()->stream();
    const int rate = stream->clip()->sampleRate();
    for (auto _ : state) {
        if (ring.written() >= stream->clip()->samples()) {
            state.PauseTiming();
            stream = ts::MakeSongStream(name, 0.1);
            state.ResumeTiming();
        }
        ts::AudioStream& now = *stream->clip()->stream();
        // The frame just behind what the thread has made, so it is always there to be heard.
        const int64_t at = std::max<int64_t>(0, now.written() - rate / 60);
        now.SetReadPosition(at);
        ts::VoiceSpan span{stream->clip().get(), static_cast<double>(at), static_cast<double>(rate), 0.0,
                           {1.f, 1.f}, false, false};
        ts::MixVoice(span, out.data(), kFrameOut, kOut);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["music_bytes_held"] = static_cast<double>(ring.bytes());
}

const bool registered = [] {
    for (const ts::SoundInfo& info : ts::AllSounds()) {
        const size_t samples =
            static_cast<size_t>(ts::FramesFor(info.seconds)) * static_cast<size_t>(info.channels);
        benchmark::RegisterBenchmark(("Sound/" + std::string(info.name)).c_str(), Sound, info.id);
        benchmark::RegisterBenchmark(("SineBaseline/" + std::string(info.name)).c_str(), SineFill, samples);
    }
    const std::string song(ts::RaceSongs().front().name);
    benchmark::RegisterBenchmark(("SongFirstTenSeconds/" + song).c_str(), SongStart, song)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SineBaseline/TenSecondsStereo", SineFill, size_t{10 * 32000 * 2})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MusicMainThreadFrame/Rendered", MusicFrameRendered, song);
    benchmark::RegisterBenchmark("MusicMainThreadFrame/Streamed", MusicFrameStreamed, song);
    benchmark::RegisterBenchmark(("WholeSong/" + song).c_str(), WholeSong, song)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();

}  // namespace
