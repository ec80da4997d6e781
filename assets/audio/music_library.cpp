/*
 * Keeps the two song tables and turns a name into a composed song, wrapped in a renderer or a
 * stream. The tables hold function pointers, so a song is composed only when one of the Make
 * functions asks for it.
 */
#include "assets/audio/music_library.h"

#include <array>

#include "assets/audio/race_songs.h"
#include "assets/audio/tuning_songs.h"
#include "platform/core/log.h"

namespace ts {

namespace {

constexpr std::array<SongEntry, 3> kTuning = {{
    {"Midnight Garage", MusicSection::Tuning, &MidnightGarage},
    {"Chrome Sunset", MusicSection::Tuning, &ChromeSunset},
    {"Sunday Tune-Up", MusicSection::Tuning, &SundayTuneUp},
}};

constexpr std::array<SongEntry, 3> kRace = {{
    {"Redline Run", MusicSection::Race, &RedlineRun},
    {"Nitro Boulevard", MusicSection::Race, &NitroBoulevard},
    {"Checkpoint Rush", MusicSection::Race, &CheckpointRush},
}};

}  // namespace

std::span<const SongEntry> TuningSongs() {
    return kTuning;
}
std::span<const SongEntry> RaceSongs() {
    return kRace;
}

const SongEntry* FindSong(std::string_view name) {
    // The match is exact, including case. The spans view static arrays, so the returned pointer
    // stays valid for the whole run.
    for (auto list : {TuningSongs(), RaceSongs()})
        for (const SongEntry& entry : list)
            if (entry.name == name) return &entry;
    return nullptr;
}

std::unique_ptr<SongRenderer> MakeSongRenderer(std::string_view name) {
    const SongEntry* entry = FindSong(name);
    if (!entry) {
        Log::Error(Str("Music: no song named '", name, "'"));
        return nullptr;
    }
    return std::make_unique<SongRenderer>(entry->compose());
}

std::unique_ptr<SongStream> MakeSongStream(std::string_view name, double prefill_seconds) {
    const SongEntry* entry = FindSong(name);
    if (!entry) {
        Log::Error(Str("Music: no song named '", name, "'"));
        return nullptr;
    }
    return std::make_unique<SongStream>(entry->compose(), prefill_seconds);
}

std::shared_ptr<AudioClip> MakeSong(std::string_view name) {
    auto renderer = MakeSongRenderer(name);
    // MakeSongRenderer has already logged the unknown name.
    if (!renderer) return nullptr;
    renderer->RenderAll();
    // The clip is shared, so it outlives the renderer, which is destroyed on return.
    return renderer->clip();
}

}  // namespace ts
