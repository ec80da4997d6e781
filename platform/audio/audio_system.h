#pragma once
// The engine's audio module: advances every playing source once per frame and mixes what was
// heard over that frame for the sound device.
//
// Each frame, after LateUpdate, every source moves on by the frame's unscaled time × its pitch
// (so timeScale 0 does not freeze music), ends or wraps at its clip's end, and records the span
// of its clip it covered. The device backend then asks FramesToMix how many output frames that
// frame lasted and calls Mix to render exactly those spans. The sources' times are the truth and
// the mix starts from them (less the fraction of an output frame carried between frames), so
// output frame n plays what the sources held at time n / rate and never drifts from what game
// code reads.
//
// With no device (SetDeviceAvailable(false)) the backend never calls Mix; everything else runs.
// Mix and FramesToMix belong to the thread that runs the frame.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/voice_mixer.h"
#include "platform/engine/engine_system.h"

namespace ts {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
  public:
    // The engine-wide listener settings (AudioListener volume and pause).
    float masterVolume = 1.f;  // 0..1
    bool paused = false;       // sources hold still and go quiet unless they ignore listener pause
    // Voices mixed at once; beyond it the least important (priority, then loudness) are not heard
    // though they keep advancing.
    int maxVoices = 32;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void PostLateUpdate(float delta_time) override;

    // Output frames at `sample_rate` that the last advanced frame lasted. A fractional frame is
    // carried to the next frame, so the total never drifts from the elapsed time. Asking again
    // within the same frame gives the same answer.
    int FramesToMix(int sample_rate);
    // Writes (not adds) the last advanced frame's sound: `frames` interleaved stereo frames.
    // Call once per frame with FramesToMix's answer.
    void Mix(float* stereo_out, int frames, int sample_rate);
    // Voices that the last frame's mix holds (playing, enabled, not muted, louder than silence,
    // within maxVoices).
    int audibleVoiceCount() const;

    // The backend reports whether a sound device opened. Without one the game runs silent and
    // says so once.
    void SetDeviceAvailable(bool available);
    bool deviceAvailable() const { return device_available_; }

    // The listener whose position 3D sounds are heard from: the first enabled one. Without one,
    // 3D sounds are heard as if at the listener.
    AudioListener* activeListener() const;

    // --- called by AudioSource and AudioListener ----------------------------------------------
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    // Takes the source's voices out of the pending mix (stopped, disabled or destroyed).
    void DropVoicesOf(const AudioSource& source);
    void ListenerEnabled(AudioListener& listener);
    void ListenerDisabled(AudioListener& listener);

  private:
    struct Ears {
        bool present = false;
        glm::vec3 position{0.f};
        glm::quat inverse_rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct Voice {
        const AudioSource* owner;         // compared only, never followed
        std::shared_ptr<AudioClip> clip;  // keeps the samples alive until mixed
        VoiceSpan span;
        int priority;
        float loudness;
    };
    Ears CurrentEars() const;
    void Advance(AudioSource& source, double seconds, const Ears& ears);
    void Record(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, double start, double speed,
                double lead_in, float gain, float pan, bool loop, bool fresh);
    void ApplyVoiceLimit();

    Engine& engine_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<Voice> voices_;  // the last frame's spans; reused so a warm frame allocates nothing
    int mixed_voices_ = 0;
    double span_seconds_ = 0.0;
    double frame_carry_ = 0.0;  // output frames owed by earlier frames, 0..1
    double span_lag_ = 0.0;     // the carry the last frame's span started with
    int carry_rate_ = 0;
    int span_frames_ = 0;
    bool span_frames_known_ = false;
    bool device_available_ = true;
    bool silence_reported_ = false;
};

}  // namespace ts
