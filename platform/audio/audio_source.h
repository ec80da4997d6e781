#pragma once
// Plays a clip from a point in the scene. Playback advances every frame whether or not a sound
// device exists, so "the song has ended" is true in headless runs too.
//
// Rules players and game code rely on:
// - playOnAwake plays the clip each time the component is enabled (after Awake on creation).
// - Disabling the component or deactivating its object stops it where it is: nothing is heard,
//   time stops, one-shots end, and enabling again does not resume (playOnAwake plays from the start).
// - Play() starts from the beginning, or from a time set with SetTime while stopped.
// - isPlaying() is true while the clip or any one-shot plays, including the wait of PlayDelayed;
//   false while paused.
// - Assigning a different clip stops playback of the old one.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace ts {

class AudioSystem;

enum class AudioRolloff {
    Logarithmic,  // minDistance / distance, held at its value from maxDistance on
    Linear,       // full at minDistance, silent at maxDistance
};

class AudioSource : public Component {
  public:
    using TrackAs = AudioSource;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback speed; below 0 reads as 0 (no reverse play)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;         // keeps advancing, unheard
    float panStereo = 0.f;     // -1 left .. +1 right, for the 2D part of the sound
    float spatialBlend = 0.f;  // 0: 2D, 1: placed in 3D relative to the AudioListener
    float minDistance = 1.f;   // metres within which a 3D sound is at full volume
    float maxDistance = 500.f;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    int priority = 128;                // 0 most important; decides who is heard when voices run out
    bool ignoreListenerPause = false;  // keeps playing while AudioListener pause is on (menu sounds)

    void Play();
    // Plays after `seconds` (measured like playback, in unscaled time).
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    // A fire-and-forget voice with this source's settings, scaled by volume_scale. It leaves clip,
    // time and the main playback alone.
    void PlayOneShot(std::shared_ptr<AudioClip> one_shot_clip, float volume_scale = 1.f);

    bool isPlaying() const;
    // Seconds into the clip; clamped to the clip when set.
    float time() const;
    void SetTime(float seconds);
    // The same position in clip frames.
    int timeSamples() const;
    void SetTimeSamples(int frames);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string Describe() const override;

    ~AudioSource() override;

  private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;  // clip frames
        float volume_scale = 1.f;
        bool fresh = true;  // not yet heard: the mix starts it mid-frame rather than joining it
    };

    // Follows a change of the clip field: the position belongs to the clip it was counted in.
    void AdoptClip();
    bool CanPlay(const char* operation) const;
    void SeekFrames(double frames);

    AudioSystem* system_ = nullptr;
    std::shared_ptr<AudioClip> voice_clip_;  // the clip position_ counts frames of
    double position_ = 0.0;
    double delay_ = 0.0;  // seconds left before a delayed play starts
    bool playing_ = false;
    bool paused_ = false;
    bool seeked_ = false;  // SetTime while stopped: the next Play starts there
    bool fresh_ = false;   // played since the last frame: the mix starts it rather than joining it
    std::vector<OneShot> one_shots_;
};

}  // namespace ts
