/*
 * Turns a sound's id or name into a clip, from a fixed table and one generator call per entry.
 * LoadSound files a deferred clip in the engine's resources under the sound's name; its samples
 * come from a job that tries the disk cache first, then generates and stores the result. Outside
 * headless runs that job is also queued on a small worker pool. Each job takes its cache when the
 * clip is first loaded, so UseSoundCache has to run before the sounds it should serve. MakeSound
 * goes past both cache and engine.
 */
#include "assets/audio/sound_library.h"

#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "assets/audio/ambient_sounds.h"
#include "assets/audio/interface_sounds.h"
#include "assets/audio/sound_cache.h"
#include "assets/audio/sound_tools.h"
#include "assets/audio/vehicle_sounds.h"
#include "platform/core/log.h"
#include "platform/core/work_ahead.h"
#include "platform/engine/engine.h"

namespace ts {

namespace {

// Info indexes this table by id, so each row must stand at its id's enum value. A new sound needs
// a row here and a case in Generate. The seconds and channels fix the clip's length and what the
// cache accepts, so an entry kept with another frame count is made again.
constexpr std::array<SoundInfo, 22> kSounds = {{
    {SoundId::EngineIdle, "EngineIdle", 2.f, 1, true},
    {SoundId::EngineHigh, "EngineHigh", 2.f, 1, true},
    {SoundId::Horn, "Horn", 0.8f, 1, false},
    {SoundId::ButtonClick, "ButtonClick", 0.06f, 1, false},
    {SoundId::ButtonClick2, "ButtonClick2", 0.07f, 1, false},
    {SoundId::ButtonClick3, "ButtonClick3", 0.12f, 1, false},
    {SoundId::Buy, "Buy", 1.2f, 1, false},
    {SoundId::Fit, "Fit", 0.8f, 1, false},
    {SoundId::Fit2, "Fit2", 0.65f, 1, false},
    {SoundId::Fit3, "Fit3", 0.7f, 1, false},
    {SoundId::NotEnoughMoney, "NotEnoughMoney", 0.55f, 1, false},
    {SoundId::Spray, "Spray", 1.6f, 1, false},
    {SoundId::Crash1, "Crash1", 1.6f, 1, false},
    {SoundId::Crash2, "Crash2", 1.8f, 1, false},
    {SoundId::Crash3, "Crash3", 1.2f, 1, false},
    {SoundId::Skid, "Skid", 2.f, 1, true},
    {SoundId::Rain, "Rain", 6.f, 2, true},
    {SoundId::CityAmbience, "CityAmbience", 10.f, 2, true},
    {SoundId::Wind, "Wind", 8.f, 2, true},
    {SoundId::Splash, "Splash", 1.4f, 1, false},
    {SoundId::CountdownBeep, "CountdownBeep", 0.25f, 1, false},
    {SoundId::CountdownGo, "CountdownGo", 0.7f, 1, false},
}};

// The first argument of several generators picks a variant, such as 0, 1 and 2 for the three
// crashes. There is no default case, so a compiler can warn about an id left out; such an id would
// get an empty vector, which the assertion in Checked catches.
std::vector<float> Generate(const SoundInfo& info) {
    const float s = info.seconds;
    switch (info.id) {
        case SoundId::EngineIdle:
            return EngineLoop(false, s);
        case SoundId::EngineHigh:
            return EngineLoop(true, s);
        case SoundId::Horn:
            return Horn(s);
        case SoundId::ButtonClick:
            return ButtonClick(0, s);
        case SoundId::ButtonClick2:
            return ButtonClick(1, s);
        case SoundId::ButtonClick3:
            return ButtonClick(2, s);
        case SoundId::Buy:
            return CashRegister(s);
        case SoundId::Fit:
            return FitPart(0, s);
        case SoundId::Fit2:
            return FitPart(1, s);
        case SoundId::Fit3:
            return FitPart(2, s);
        case SoundId::NotEnoughMoney:
            return Refusal(s);
        case SoundId::Spray:
            return SprayCan(s);
        case SoundId::Crash1:
            return CrashImpact(0, s);
        case SoundId::Crash2:
            return CrashImpact(1, s);
        case SoundId::Crash3:
            return CrashImpact(2, s);
        case SoundId::Skid:
            return TyreSkid(s);
        case SoundId::Rain:
            return RainLoop(s);
        case SoundId::CityAmbience:
            return CityLoop(s);
        case SoundId::Wind:
            return WindLoop(s);
        case SoundId::Splash:
            return Splash(s);
        case SoundId::CountdownBeep:
            return StartBeep(false, s);
        case SoundId::CountdownGo:
            return StartBeep(true, s);
    }
    return {};
}

// The count is in floats, not frames: a stereo sound must hold two for each frame. The test is an
// assertion, so builds with NDEBUG skip it.
std::vector<float> Checked(const SoundInfo& info, std::vector<float> samples) {
    assert(samples.size() ==
           static_cast<size_t>(FramesFor(info.seconds)) * static_cast<size_t>(info.channels));
    return samples;
}

// Runs as the body of a sound's job. A null cache means generating every time.
std::vector<float> ReadOrMake(const SoundInfo& info, const SoundCache* cache) {
    const int frames = FramesFor(info.seconds);
    if (cache)
        if (std::optional<std::vector<float>> kept = cache->Read(info.name, kSoundRate, info.channels, frames))
            return std::move(*kept);
    std::vector<float> made = Checked(info, Generate(info));
    // The result is ignored on purpose: a failed write means making the sound again next time,
    // while the samples in hand are still good.
    if (cache) cache->Write(info.name, kSoundRate, info.channels, made);
    return made;
}

using SoundJob = MadeAhead<std::vector<float>>;

// The engine's sound cache and the workers that make sounds ahead of their first mix. Kept in
// Resources, so the workers stop with the engine (each finishing the sound in hand).
struct SoundMaking {
    // Jobs copy this pointer, so replacing the cache leaves it alive for those already created.
    std::shared_ptr<const SoundCache> cache;
    WorkerPool pool{2};
};

// Created on first use, so UseSoundCache and LoadSound reach the same object whichever comes
// first.
SoundMaking& Making(Resources& resources) {
    return *resources.GetOrAdd<SoundMaking>("SoundMaking", [] { return std::make_shared<SoundMaking>(); });
}

}  // namespace

std::span<const SoundInfo> AllSounds() {
    return kSounds;
}

// The id must be a real table index. The assertion then confirms that the row found there belongs
// to it.
const SoundInfo& Info(SoundId id) {
    const auto& info = kSounds[static_cast<size_t>(id)];
    assert(info.id == id && "kSounds follows SoundId order");
    return info;
}

// A linear search for the exact name, including case.
std::optional<SoundId> FindSound(std::string_view name) {
    for (const SoundInfo& info : kSounds)
        if (info.name == name) return info.id;
    return std::nullopt;
}

// Generates at once on the calling thread and gives a new, unshared clip on each call.
std::shared_ptr<AudioClip> MakeSound(SoundId id) {
    const SoundInfo& info = Info(id);
    return AudioClip::Create(std::string(info.name), kSoundRate, info.channels, Checked(info, Generate(info)));
}

void UseSoundCache(Engine& engine, const std::filesystem::path& folder) {
    auto cache = folder.empty() ? nullptr : std::make_shared<const SoundCache>(folder);
    // Cleaned before the cache is published to the jobs, so no write through it can be under way.
    // An empty folder leaves the pointer null, which turns caching off.
    if (cache) cache->RemoveUnfinished();
    Making(engine.resources()).cache = std::move(cache);
}

std::shared_ptr<AudioClip> LoadSound(Engine& engine, SoundId id) {
    const SoundInfo& info = Info(id);
    return engine.resources().GetOrAdd<AudioClip>(info.name, [&] {
        // This asks the resources for a second entry from inside the first one's factory, so
        // GetOrAdd has to allow nested calls.
        SoundMaking& making = Making(engine.resources());
        // The info can be captured by reference because it refers to the static table, which
        // outlives the job. The cache is captured by value to keep it alive until the job has run.
        auto job = std::make_shared<SoundJob>([&info, cache = making.cache] { return ReadOrMake(info, cache.get()); });
        // A headless run mixes nothing: its sounds are made only if something reads them.
        if (!engine.headless()) SoundJob::QueueOn(making.pool, job);
        // The length is announced before the samples exist, so the job must deliver exactly that
        // many frames. The cache's format test and Checked hold both sources to it. The lambda
        // shares ownership of the job, which therefore lives as long as the clip may still ask for
        // it.
        return AudioClip::CreateDeferred(std::string(info.name), kSoundRate, info.channels, FramesFor(info.seconds),
                                         [job] { return job->Take(); });
    });
}

// An unknown name is logged and gives null, so callers with names from data must be ready for
// that.
std::shared_ptr<AudioClip> LoadSound(Engine& engine, std::string_view name) {
    const std::optional<SoundId> id = FindSound(name);
    if (!id) {
        Log::Error(Str("Sounds: no sound named '", name, "'"));
        return nullptr;
    }
    return LoadSound(engine, *id);
}

}  // namespace ts
