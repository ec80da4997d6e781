/*
 * Mixes the engine's sound once per frame and pushes it into SDL's audio queue, keeping that queue
 * between a low and a high mark. Open must succeed before QueueFrame does anything. QueueFrame
 * asks the audio system how many frames are due, mixes them, and lets PlanAudioQueue decide from
 * the queue's length how much silence to add or how many new frames to drop.
 */
#include "platform/backend/sdl/sdl_audio_output.h"

#include <algorithm>

#include <SDL.h>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"

namespace ts {
namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(float));
}  // namespace

// Limits of 30, 50 and 80 ms in frames; at 48000 Hz that is 1440, 2400 and 3840. Multiplying
// before dividing keeps the integer result exact for such rates.
AudioLatency AudioLatency::ForRate(int sample_rate) {
    return {sample_rate * 30 / 1000, sample_rate * 50 / 1000, sample_rate * 80 / 1000};
}

// At 48 kHz with 800 new frames: 400 queued makes 1200, below 1440, so 1200 frames of silence
// bring the queue to 2400. With 3500 queued the total is 4300, above 3840; 1900 would have to go,
// but only the 800 new ones can, so keep is 0.
AudioQueuePlan PlanAudioQueue(int queued_frames, int new_frames, const AudioLatency& latency) {
    AudioQueuePlan plan;
    queued_frames = std::max(queued_frames, 0);
    new_frames = std::max(new_frames, 0);
    plan.keep = new_frames;
    int total = queued_frames + new_frames;
    if (total < latency.lowFrames) {
        plan.silence = latency.targetFrames - total;
    } else if (total > latency.highFrames) {
        // The queue itself cannot be shortened without a click, so only new frames go.
        plan.skip = std::min(total - latency.targetFrames, new_frames);
        plan.keep = new_frames - plan.skip;
    }
    return plan;
}

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open(AudioSystem& audio) {
    Close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(Str("audio: ", SDL_GetError()));
            audio.SetDeviceAvailable(false);
            return false;
        }
        // Remembered so that Close gives back the subsystem only if this object started it.
        owns_subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;  // about 10 ms per device period
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Info(Str("audio: ", SDL_GetError()));
        // No device to close here, but the subsystem may have been started above and has to be
        // given back.
        Close();
        audio.SetDeviceAvailable(false);
        return false;
    }
    rate_ = have.freq;
    latency_ = AudioLatency::ForRate(rate_);
    // SDL opens devices paused; without this the queue would fill and never play.
    SDL_PauseAudioDevice(device_, 0);
    audio.SetDeviceAvailable(true);
    Log::Info(Str("audio: ", SDL_GetCurrentAudioDriver(), " at ", rate_, " Hz"));
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (owns_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owns_subsystem_ = false;
}

int SdlAudioOutput::queuedFrames() const {
    return device_ == 0 ? 0 : static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

void SdlAudioOutput::QueueFrame(AudioSystem& audio) {
    if (device_ == 0) return;
    int frames = audio.FramesToMix(rate_);
    if (frames <= 0) return;
    mix_.resize(static_cast<size_t>(frames) * kChannels);
    audio.Mix(mix_.data(), frames, rate_);
    // The queue is measured after mixing, so the plan sees what the device played in the meantime.
    AudioQueuePlan plan = PlanAudioQueue(queuedFrames(), frames, latency_);
    if (plan.silence > 0) {
        silence_.assign(static_cast<size_t>(plan.silence) * kChannels, 0.f);
        SDL_QueueAudio(device_, silence_.data(), static_cast<uint32_t>(plan.silence * kBytesPerFrame));
        padded_ += plan.silence;
    }
    dropped_ += plan.skip;
    if (plan.keep > 0)
        SDL_QueueAudio(device_, mix_.data() + static_cast<size_t>(plan.skip) * kChannels,
                       static_cast<uint32_t>(plan.keep * kBytesPerFrame));
}

}  // namespace ts
