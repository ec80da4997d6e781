#pragma once
// The game's songs, by section. Songs are composed in code and rendered on demand: nothing is
// generated at start-up. A player that wants a song soon makes a SongRenderer a little ahead
// and calls RenderSome each frame (a few milliseconds' worth), starting playback once the
// rendered part is ahead of the playhead; MakeSong renders a whole song in one go.

#include <memory>
#include <span>
#include <string_view>

#include "assets/audio/song.h"
#include "assets/audio/song_renderer.h"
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

}  // namespace ts
