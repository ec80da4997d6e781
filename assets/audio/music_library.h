#pragma once
// The game's songs, by section. Songs are composed in code and made on demand: nothing is
// generated at start-up. The game streams them (MakeSongStream: synthesised on the stream's own
// thread a little ahead of the playhead); MakeSong renders a whole song in one go (tools, tests).

#include <memory>
#include <span>
#include <string_view>

#include "assets/audio/song.h"
#include "assets/audio/song_renderer.h"
#include "assets/audio/song_stream.h"
#include "platform/audio/audio_clip.h"

namespace ts {

enum class MusicSection { Tuning, Race };

struct SongEntry {
    std::string_view name;
    MusicSection section;
    Song (*compose)();
};

// Garage and menu songs.
std::span<const SongEntry> TuningSongs();
// Driving songs.
std::span<const SongEntry> RaceSongs();
// Null for an unknown name.
const SongEntry* FindSong(std::string_view name);

// Null, with a log line, for an unknown name.
std::unique_ptr<SongRenderer> MakeSongRenderer(std::string_view name);
std::shared_ptr<AudioClip> MakeSong(std::string_view name);
// The song made on its own thread while it plays (see SongStream); null, logged, for an unknown name.
std::unique_ptr<SongStream> MakeSongStream(std::string_view name, double prefill_seconds);

}  // namespace ts
