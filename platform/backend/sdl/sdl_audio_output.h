#pragma once
// The sound device: each frame the engine's mix of exactly that frame's length is queued from the
// main thread, so what plays never drifts from the sources' clocks.
//
// The queue is kept short (about 50 ms, never beyond 80 ms): after a stall the late frames are
// dropped rather than heard late, and a queue about to run dry is topped up with silence first so
// a slow frame does not crackle.

#include <cstdint>
#include <string>
#include <vector>

namespace ts {

class AudioSystem;

// What to queue, in stereo frames: `silence` zero frames first, then the mixed frames from
// `skip` on (the oldest `skip` are dropped), `keep` of them.
struct AudioQueuePlan {
    int silence = 0;
    int skip = 0;
    int keep = 0;
};

struct AudioLatency {
    int lowFrames = 0;     // below this after queuing, silence tops the queue up to target
    int targetFrames = 0;  // where the queue is steered back to
    int highFrames = 0;    // above this after queuing, the oldest new frames are dropped
    static AudioLatency ForRate(int sample_rate);
};

AudioQueuePlan PlanAudioQueue(int queued_frames, int new_frames, const AudioLatency& latency);

class SdlAudioOutput {
  public:
    static constexpr int kSampleRate = 48000;

    SdlAudioOutput() = default;
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the default output device (48 kHz stereo float, SDL converts for the hardware) and
    // tells the audio system whether it did; without one the game runs silent.
    bool Open(AudioSystem& audio);
    // After the frame: mixes its sound and queues it. Does nothing without a device.
    void QueueFrame(AudioSystem& audio);
    void Close();

    bool open() const { return device_ != 0; }
    int queuedFrames() const;
    // Frames dropped and silence added to keep the latency (for the log and the tests).
    int64_t droppedFrames() const { return dropped_; }
    int64_t paddedFrames() const { return padded_; }

  private:
    uint32_t device_ = 0;
    bool owns_subsystem_ = false;
    int rate_ = kSampleRate;
    AudioLatency latency_ = AudioLatency::ForRate(kSampleRate);
    std::vector<float> mix_;
    std::vector<float> silence_;
    int64_t dropped_ = 0;
    int64_t padded_ = 0;
};

}  // namespace ts
