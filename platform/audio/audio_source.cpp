/*
 * Holds the playback state of one main voice and any number of one-shots, and registers the source
 * with the AudioSystem in Awake. The playback calls change flags, delay and position here; none of
 * them mixes samples itself. Game code may assign the clip field at any time, so playing and
 * seeking first go through AdoptClip, while the queries compare clip with voice_clip_.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

AudioSource::~AudioSource() {
    // OnDestroy normally unregisters; this covers a component freed without being torn down.
    if (system_) system_->Unregister(*this);
}

void AudioSource::Awake() {
    system_ = &engine().System<AudioSystem>();
    system_->Register(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    paused_ = false;
    // Unlike Stop, this leaves position_ alone, so time() still tells where the sound was cut off.
    delay_ = 0.0;
    one_shots_.clear();
    if (system_) system_->DropVoicesOf(*this);
}

void AudioSource::OnDestroy() {
    if (system_) system_->Unregister(*this);
    // Cleared so that the destructor does not unregister a second time.
    system_ = nullptr;
    one_shots_.clear();
    playing_ = false;
}

// Does nothing while the clip is unchanged. Otherwise the old position, delay and pending seek are
// dropped; one-shots play on, as they hold their own clips.
void AudioSource::AdoptClip() {
    if (clip == voice_clip_) return;
    voice_clip_ = clip;
    playing_ = false;
    paused_ = false;
    delay_ = 0.0;
    seeked_ = false;
    position_ = 0.0;
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warn(Str("AudioSource on '", gameObject().name(), "': ", operation,
                  " ignored, the source is disabled or its object inactive"));
    return false;
}

void AudioSource::Play() {
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay("Play")) return;
    // Comes before the null test, so playing with the clip field cleared still ends the old voice.
    AdoptClip();
    if (!voice_clip_) return;
    // After SetTime(2) on a stopped source, play starts at 2 s. Pausing leaves playing_ set, so
    // Play on a paused source starts over from 0.
    if (playing_ || !seeked_) position_ = 0.0;
    seeked_ = false;
    delay_ = std::isfinite(seconds) ? std::max(0.0, double(seconds)) : 0.0;
    playing_ = true;
    paused_ = false;
    fresh_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0.0;
    seeked_ = false;
    position_ = 0.0;
    one_shots_.clear();
    if (system_) system_->DropVoicesOf(*this);
}

void AudioSource::Pause() {
    // With nothing playing the flag stays off, so a one-shot started later is not held back.
    if (playing_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> one_shot_clip, float volume_scale) {
    if (!one_shot_clip) {
        Log::Warn(Str("AudioSource on '", gameObject().name(), "': PlayOneShot was given no clip"));
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    if (!std::isfinite(volume_scale)) volume_scale = 0.f;
    one_shots_.push_back({std::move(one_shot_clip), 0.0, std::max(0.f, volume_scale), true});
}

bool AudioSource::isPlaying() const {
    // A newly assigned clip makes this false at once, even before AdoptClip has run.
    const bool main_voice = playing_ && clip == voice_clip_;
    return !paused_ && (main_voice || !one_shots_.empty()) && isActiveAndEnabled();
}

float AudioSource::time() const {
    if (clip != voice_clip_ || !voice_clip_) return 0.f;
    // Frame 66150 at 44100 Hz reads as 1.5 s.
    return static_cast<float>(position_ / voice_clip_->sampleRate());
}

int AudioSource::timeSamples() const {
    if (clip != voice_clip_ || !voice_clip_) return 0;
    return static_cast<int>(position_);
}

void AudioSource::SetTime(float seconds) {
    AdoptClip();
    if (!voice_clip_) return;
    if (!std::isfinite(seconds)) {
        Log::Warn(
            Str("AudioSource on '", gameObject().name(), "': time ", seconds, " is not a number; using 0"));
        seconds = 0.f;
    }
    SeekFrames(double(seconds) * voice_clip_->sampleRate());
}

void AudioSource::SetTimeSamples(int frames) {
    AdoptClip();
    if (voice_clip_) SeekFrames(frames);
}

void AudioSource::SeekFrames(double frames) {
    // A looping clip never sits on its end; a one-shot clip may (it ends on the next frame).
    const double end = voice_clip_->samples();
    // In a clip of 1000 frames, a seek to 1500 lands on 1000, or on 0 when looping.
    position_ = std::clamp(frames, 0.0, end);
    if (loop && position_ >= end) position_ = 0.0;
    // Tells the next Play to keep this position; a voice already playing just carries on from it.
    if (!playing_) seeked_ = true;
}

std::string AudioSource::Describe() const {
    const char* state = isPlaying() ? "playing" : paused_ ? "paused" : "stopped";
    if (!clip) return Str("no clip, ", state);
    char times[64];
    // After a clip change, time() reads 0 until the new clip is adopted, so the old position is
    // never shown against the new length.
    std::snprintf(times, sizeof times, "%.2f/%.2f s", time(), clip->length());
    return Str("clip '", clip->name, "' ", state, " ", times, loop ? " loop" : "", mute ? " muted" : "");
}

}  // namespace ts
