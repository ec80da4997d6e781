/*
 * Awake registers one player per engine and starts its section's song, and from then on Update
 * polls the audio source and moves on when it falls silent. Every change goes through NextSong,
 * which either advances at once or runs Fade, a sequence that lowers the volume over several
 * frames and then advances. Advance owns the list index and its stored copy, while PlayCurrent
 * only plays what the index points at. The two small components below reach the player through the
 * static instance and ignore one that belongs to another engine.
 */
#include "presentation/music_player.h"

#include <algorithm>
#include <cmath>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/slider.h"

namespace ts {

namespace {

Ref<MusicPlayer>& Instance() {
    static Ref<MusicPlayer> instance;
    return instance;
}

// A stored position from an older song list may lie past the end of today's.
int Wrapped(int index, size_t count) {
    if (count == 0) return 0;
    const int n = static_cast<int>(count);
    return ((index % n) + n) % n;
}

}  // namespace

MusicPlayer* MusicPlayer::instance() {
    return Instance().get();
}

float MusicPlayer::StoredVolume() const {
    const float v = engine().store().ReadFloat(keys::kMusicVolume, 1.f);
    // Clamping does not remove a NaN, so a stored value that is not finite counts as full volume.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}

void MusicPlayer::Awake() {
    MusicPlayer* live = instance();
    // A player of another engine (an earlier test's) is not this run's player.
    if (live && live != this && &live->engine() == &engine()) {
        duplicate_ = true;
        // Stops Update from starting songs on the copy until it is gone.
        Active = false;
        scene().Destroy(gameObject());
        return;
    }
    Instance() = this;
    engine().DontDestroyOnLoad(gameObject());
    Source = gameObject().GetComponent<AudioSource>();
    if (!Source) Source = &gameObject().AddComponent<AudioSource>();
    Source->playOnAwake = false;
    // The end of a song must show as a source that no longer plays, since that is what Update
    // waits for. The streamer's own looping is off for the same reason.
    Source->loop = false;
    streamer_ = gameObject().GetComponent<SongStreamer>();
    if (!streamer_) streamer_ = &gameObject().AddComponent<SongStreamer>();
    streamer_->Source = Source;
    streamer_->Loop = false;
    if (SaveMusicIndex) {
        TuningIndex = engine().store().ReadInt(keys::kTuningIndex, 0);
        RaceIndex = engine().store().ReadInt(keys::kRaceIndex, 0);
    }
    // PlayCurrent indexes the lists without a range check, so the lists must be filled before
    // Awake runs and stay unshortened afterwards.
    TuningIndex = Wrapped(TuningIndex, TuningMusic.size());
    RaceIndex = Wrapped(RaceIndex, RaceMusic.size());
    if (Active) PlayCurrent(SectionName);
}

void MusicPlayer::OnDestroy() {
    // Only the registered player clears the slot; a copy going away must leave the survivor
    // reachable.
    if (!duplicate_ && instance() == this) Instance().reset();
}

void MusicPlayer::Update() {
    if (!Active || !Source || fading()) return;
    if (!Source->isPlaying()) NextSong();
}

void MusicPlayer::PlayCurrent(const std::string& section) {
    const bool tuning = section == kTuning;
    if (!tuning && section != kRace) return;
    const std::vector<std::string>& list = tuning ? TuningMusic : RaceMusic;
    if (list.empty() || !Source || !streamer_) return;
    const int index = tuning ? TuningIndex : RaceIndex;
    // Undoes a preceding fade, which leaves the source at volume 0.
    Source->volume = StoredVolume();
    current_song_ = list[static_cast<size_t>(index)];
    // After an unknown name the streamer keeps its old song. Once the source is silent, Update
    // moves on to the next entry.
    if (!streamer_->Stream(current_song_)) Log::Warn(Str("music: no song named \"", current_song_, "\""));
}

void MusicPlayer::Advance(const std::string& section) {
    const bool tuning = section == kTuning;
    if (!tuning && section != kRace) return;
    const std::vector<std::string>& list = tuning ? TuningMusic : RaceMusic;
    if (list.empty()) return;
    int& index = tuning ? TuningIndex : RaceIndex;
    index = Wrapped(index + 1, list.size());
    if (SaveMusicIndex) engine().store().WriteInt(tuning ? keys::kTuningIndex : keys::kRaceIndex, index);
    PlayCurrent(section);
}

void MusicPlayer::NextSong() {
    // The first change is immediate and sets Started; with UseFade on, later ones fade, including
    // those after a song has ended by itself.
    if (UseFade && Started == 1) {
        StartSequence(Fade());
        return;
    }
    Advance(SectionName);
    Started = 1;
}

Sequence MusicPlayer::Fade() {
    // A count, not a flag: a section change can start a second fade while one runs, and fading()
    // must hold until the last is done.
    ++fades_running_;
    // Once begun, a section's fade runs to its end even if the section changes meanwhile.
    for (const std::string* section : {&kTuning, &kRace}) {
        if (SectionName != *section) continue;
        while (Source && Source->volume > 0.f) {
            // From volume 1 at a FadeTime of 3 this takes a third of a second. At volume 0 the
            // loop is skipped and the next song starts without a wait.
            Source->volume = std::max(0.f, Source->volume - engine().time().deltaTime * FadeTime);
            co_await NextFrame();
        }
        Advance(*section);
    }
    --fades_running_;
}

std::string MusicPlayer::Describe() const {
    return Str("section=", SectionName, " song=", current_song_,
               " playing=", Source && Source->isPlaying() ? "true" : "false",
               " volume=", Source ? Source->volume : 0.f, " TuningIndex=", TuningIndex,
               " RaceIndex=", RaceIndex, " Started=", Started, " fading=", fading() ? "true" : "false");
}

void MusicPlayerChangeSection::Start() {
    MusicPlayer* player = MusicPlayer::instance();
    if (!player || &player->engine() != &engine()) return;
    player->SectionName = Section;
    // Called even when the section is unchanged, so that section's list also moves on by one song.
    player->NextSong();
}

void MusicPlayerChangeVolume::Start() {
    const float stored = engine().store().ReadFloat(keys::kMusicVolume, 1.f);
    const float v = std::isfinite(stored) ? std::clamp(stored, 0.f, 1.f) : 1.f;
    MusicPlayer* player = MusicPlayer::instance();
    if (player && &player->engine() == &engine() && player->Source) player->Source->volume = v;
    // Shows the value without raising the slider's change event.
    if (VolumeSlider) VolumeSlider->SetValueWithoutNotify(v);
}

void MusicPlayerChangeVolume::ChangeVolume(float volume) {
    if (!std::isfinite(volume)) return;
    volume = std::clamp(volume, 0.f, 1.f);
    // Stored even when there is no player, because PlayCurrent reads the store for each song.
    engine().store().WriteFloat(keys::kMusicVolume, volume);
    MusicPlayer* player = MusicPlayer::instance();
    if (player && &player->engine() == &engine() && player->Source) player->Source->volume = volume;
}

}  // namespace ts
