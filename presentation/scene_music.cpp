/*
 * Hands the section to the player already living in this scene's engine, or makes that player and
 * fills its song lists.
 */
#include "presentation/scene_music.h"

#include "assets/audio/music_library.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "presentation/music_player.h"

namespace ts {

void AddSceneMusic(Scene& scene, const std::string& section) {
    MusicPlayer* live = MusicPlayer::instance();
    if (live && &live->engine() == &scene.engine()) {
        scene.CreateObject("MusicSection").AddComponent<MusicPlayerChangeSection>().Section = section;
        return;
    }
    MusicPlayer& player = scene.CreateObject("MusicPlayer").AddComponent<MusicPlayer>();
    // Both lists are filled whatever the section, since the player outlives this scene and later
    // ones may ask for the other.
    for (const SongEntry& song : TuningSongs()) player.TuningMusic.emplace_back(song.name);
    for (const SongEntry& song : RaceSongs()) player.RaceMusic.emplace_back(song.name);
    player.SectionName = section;
}

}  // namespace ts
