#pragma once
// Background music for the whole run: one song list per section ("Tuning" for the menu and
// garage, "Race" for driving). One player lives across scene loads; a copy built by a later scene
// removes itself. Songs follow each other; a section change fades the playing song out and
// starts the next song of the new section. The list positions and the volume are kept in the
// store, so the next run goes on from the last song.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "presentation/song_streamer.h"

namespace ts {

class MusicPlayer : public Component {
  public:
    static inline const std::string kTuning = "Tuning";
    static inline const std::string kRace = "Race";

    Ref<AudioSource> Source;               // taken from the player's own object
    std::vector<std::string> TuningMusic;  // song names from the music library
    std::vector<std::string> RaceMusic;
    std::string SectionName = kTuning;  // any other text plays nothing
    int TuningIndex = 0;
    int RaceIndex = 0;
    bool Active = true;
    bool UseFade = true;
    float FadeTime = 3.f;  // volume units removed per second while fading
    bool SaveMusicIndex = true;
    int Started = 0;  // 1 after the first immediate song change: later changes fade

    // The surviving player of the running engine, or null.
    static MusicPlayer* instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void NextSong();

    bool fading() const { return fades_running_ > 0; }
    const std::string& currentSong() const { return current_song_; }
    std::string Describe() const override;

  private:
    Sequence Fade();
    // Moves the section's index on (wrapping), stores it, restores the volume and plays.
    void Advance(const std::string& section);
    void PlayCurrent(const std::string& section);
    float StoredVolume() const;

    Ref<SongStreamer> streamer_;
    std::string current_song_;
    int fades_running_ = 0;
    bool duplicate_ = false;
};

// Tells the player which section its scene belongs to, when the scene starts.
class MusicPlayerChangeSection : public Component {
  public:
    std::string Section = MusicPlayer::kTuning;

    void Start() override;
};

// Connects the music volume slider: it shows the stored volume and moving it changes the music at
// once and is remembered.
class Slider;
class MusicPlayerChangeVolume : public Component {
  public:
    Ref<Slider> VolumeSlider;

    void Start() override;
    void ChangeVolume(float volume);
};

}  // namespace ts
