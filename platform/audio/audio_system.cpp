/*
 * Advances the registered sources once per frame and turns the clip spans they played into voices
 * for the mixer. PostLateUpdate empties the voice list, sends the sources through Advance, which
 * calls Record for audible spans, and then has ApplyVoiceLimit move the voices to be heard to the
 * front. Mix renders that front part, so it relies on PostLateUpdate having run, and mixed_voices_
 * marks where the part ends. FramesToMix turns the span's seconds into whole output frames and
 * keeps the leftover fraction in frame_carry_ for the next span.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

namespace {

// Clip frames before a streamed voice's position that its next mix may still read.
constexpr int64_t kStreamReadMargin = 16;

// std::clamp lets NaN through, so non-finite input becomes 0 first; infinity therefore means
// silence, not full volume.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// With min 2 and max 10, distance 4 gives 1 - 2/8 = 0.75 in linear mode and 2/4 = 0.5 otherwise.
// At distance 20 the clamp holds d at 10, so linear reaches 0 while the other curve stays at 0.2.
float DistanceGain(AudioRolloff mode, float distance, float min_distance, float max_distance) {
    // The floor of 1e-3 keeps lo / d from dividing by zero.
    const float lo = std::isfinite(min_distance) ? std::max(min_distance, 1e-3f) : 1.f;
    const float hi = std::isfinite(max_distance) ? std::max(max_distance, lo) : lo;
    const float d = std::clamp(distance, lo, hi);
    if (mode == AudioRolloff::Linear)
        return hi > lo ? 1.f - (d - lo) / (hi - lo) : (distance <= lo ? 1.f : 0.f);
    return lo / d;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() {
    // A source or listener that outlives the system would otherwise keep a dangling pointer to it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
    for (AudioListener* l : listeners_) l->registered_ = nullptr;
}

void AudioSystem::Register(AudioSource& source) {
    // A source listed twice would be advanced twice per frame and play at double speed.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
    DropVoicesOf(source);
}

void AudioSystem::DropVoicesOf(const AudioSource& source) {
    // Keeps the order, and the voices cut by the voice limit stay cut.
    size_t kept = 0;
    int mixed = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].owner == &source) continue;
        // Counts the survivors among the mixed voices: with 5 voices and 3 mixed, dropping index 1
        // leaves 4 voices and 2 mixed, and the former fourth is not promoted.
        if (static_cast<int>(i) < mixed_voices_) ++mixed;
        if (kept != i) voices_[kept] = std::move(voices_[i]);
        ++kept;
    }
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
    mixed_voices_ = mixed;
}

void AudioSystem::ListenerEnabled(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AudioSystem::ListenerDisabled(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

AudioListener* AudioSystem::activeListener() const {
    for (AudioListener* l : listeners_)
        if (!l->IsDestroying() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::SetDeviceAvailable(bool available) {
    device_available_ = available;
    if (!available && !silence_reported_) {
        silence_reported_ = true;
        Log::Warn("No audio device: the game runs silent");
    }
}

AudioSystem::Ears AudioSystem::CurrentEars() const {
    Ears ears;
    if (AudioListener* l = activeListener()) {
        ears.present = true;
        ears.position = l->transform().position();
        ears.inverse_rotation = glm::inverse(l->transform().rotation());
    }
    return ears;
}

void AudioSystem::PostLateUpdate(float) {
    // Playback follows real time: a paused game (timeScale 0) keeps its music going.
    const double seconds = std::max(0.f, engine_.time().unscaledDeltaTime);
    span_seconds_ = seconds;
    // Makes the next FramesToMix call compute a new count for this span.
    span_frames_known_ = false;
    voices_.clear();
    const Ears ears = CurrentEars();
    for (AudioSource* source : sources_) Advance(*source, seconds, ears);
    ApplyVoiceLimit();
}

// A source turned away by the early returns keeps its position and records no voice for this
// frame.
void AudioSystem::Advance(AudioSource& source, double seconds, const Ears& ears) {
    if (source.IsDestroying() || !source.isActiveAndEnabled()) return;
    if (paused && !source.ignoreListenerPause) return;
    if (source.paused_) return;
    source.AdoptClip();

    // Negative pitch counts as 0, so a source can stand still but not run backwards.
    const double pitch = std::isfinite(source.pitch) ? std::max(0.f, source.pitch) : 0.0;
    // Zero gain only prevents recording; the position still advances, so an unmuted source is
    // heard where it would have been.
    float gain = source.mute ? 0.f : Unit(source.volume) * Unit(masterVolume);
    const float blend = Unit(source.spatialBlend);
    float pan3d = 0.f;
    if (gain > 0.f && blend > 0.f && ears.present) {
        const glm::vec3 offset = source.transform().position() - ears.position;
        const float distance = glm::length(offset);
        const float attenuation =
            DistanceGain(source.rolloffMode, distance, source.minDistance, source.maxDistance);
        // Blends between no attenuation and the full one: attenuation 0.5 at blend 0.5 scales the
        // gain by 0.75.
        gain *= 1.f + (attenuation - 1.f) * blend;
        // In the listener's space x / distance lies in -1..1 and serves as the pan. At almost no
        // distance there is no direction, so the pan stays centred.
        if (distance > 1e-4f) pan3d = (ears.inverse_rotation * offset).x / distance;
    }
    const float pan2d = std::isfinite(source.panStereo) ? std::clamp(source.panStereo, -1.f, 1.f) : 0.f;
    const float pan = pan2d + (pan3d - pan2d) * blend;

    if (source.playing_) {
        const AudioClip& clip = *source.voice_clip_;
        double run = seconds;
        double lead_in = 0.0;
        if (source.delay_ > 0.0) {
            // A delay of 0.010 s in a 0.016 s frame gives a lead-in of 0.010 and a run of 0.006. A
            // longer delay uses up the whole frame and leaves run at 0.
            lead_in = std::min(source.delay_, run);
            source.delay_ -= lead_in;
            run -= lead_in;
        }
        if (source.delay_ <= 0.0) {
            const double start = source.position_;
            const double speed = pitch * clip.sampleRate();
            // This frame's mix reads from a little before `start` (the carried fraction of a
            // frame); everything older may now be overwritten by the clip's producer.
            if (AudioStream* stream = clip.stream())
                stream->SetReadPosition(static_cast<int64_t>(start) - kStreamReadMargin);
            // With nothing to run, fresh_ stays set, so the voice still counts as beginning in a
            // later span.
            if (run > 0.0) {
                if (gain > 0.f)
                    Record(source, source.voice_clip_, start, speed, lead_in, gain, pan, source.loop,
                           source.fresh_);
                source.fresh_ = false;
            }
            const double end = clip.samples();
            source.position_ = start + run * speed;
            if (source.position_ >= end) {
                if (source.loop && end > 0.0) {
                    // fmod copes with several laps in one frame: position 2300 in a clip of 1000
                    // frames becomes 300.
                    source.position_ = std::fmod(source.position_, end);
                } else {
                    // The span recorded above keeps its own start, so the clip's tail is still
                    // mixed after this rewind.
                    source.playing_ = false;
                    source.position_ = 0.0;
                }
            }
        }
    }

    auto& shots = source.one_shots_;
    for (size_t i = 0; i < shots.size();) {
        AudioSource::OneShot& shot = shots[i];
        const double speed = pitch * shot.clip->sampleRate();
        const float shot_gain = gain * shot.volume_scale;
        if (shot_gain > 0.f)
            Record(source, shot.clip, shot.position, speed, 0.0, shot_gain, pan, false, shot.fresh);
        shot.fresh = false;
        shot.position += seconds * speed;
        if (shot.position >= shot.clip->samples()) {
            // Order among one-shots does not matter: swap out the finished one.
            std::swap(shot, shots.back());
            shots.pop_back();
        } else {
            // The index moves on only when nothing was removed, because a removal puts the last
            // shot into slot i.
            ++i;
        }
    }
}

void AudioSystem::Record(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, double start,
                         double speed, double lead_in, float gain, float pan, bool loop, bool fresh) {
    const StereoGain pan_gain = PanGains(pan, clip->channels());
    Voice& v = voices_.emplace_back();
    v.owner = &source;
    v.clip = clip;
    v.span.clip = clip.get();
    v.span.start = start;
    v.span.speed = speed;
    v.span.lead_in = lead_in;
    v.span.gain = {pan_gain.left * gain, pan_gain.right * gain};
    v.span.loop = loop;
    v.span.fresh = fresh;
    v.priority = source.priority;
    // The louder side counts, so a hard-panned voice is ranked by the ear that hears it.
    v.loudness = std::max(v.span.gain.left, v.span.gain.right);
}

void AudioSystem::ApplyVoiceLimit() {
    const int limit = std::max(0, maxVoices);
    const int count = static_cast<int>(voices_.size());
    mixed_voices_ = std::min(count, limit);
    if (count <= limit) return;
    // A partial sort is enough: the first `limit` voices outrank the rest, and their order among
    // themselves does not matter to a sum. A lower priority number wins, then the greater
    // loudness.
    std::nth_element(voices_.begin(), voices_.begin() + limit, voices_.end(),
                     [](const Voice& a, const Voice& b) {
                         return a.priority != b.priority ? a.priority < b.priority : a.loudness > b.loudness;
                     });
}

int AudioSystem::audibleVoiceCount() const {
    return mixed_voices_;
}

int AudioSystem::FramesToMix(int sample_rate) {
    assert(sample_rate > 0);
    // The carry is counted in frames of the old rate, so it means nothing at a new one.
    if (sample_rate != carry_rate_) {
        carry_rate_ = sample_rate;
        frame_carry_ = 0.0;
        span_frames_known_ = false;
    }
    if (!span_frames_known_) {
        span_lag_ = frame_carry_;
        // At 48000 Hz a span of 0.0161 s is 772.8 frames: 772 are mixed and 0.8 is carried. The
        // next such span makes 773.6, so 773 are mixed, with a lag of 0.8 and a new carry of 0.6.
        const double exact = span_seconds_ * sample_rate + frame_carry_;
        const double whole = std::floor(exact);
        frame_carry_ = exact - whole;
        span_frames_ = static_cast<int>(whole);
        span_frames_known_ = true;
    }
    return span_frames_;
}

void AudioSystem::Mix(float* stereo_out, int frames, int sample_rate) {
    if (frames <= 0) return;
    assert(stereo_out && sample_rate > 0);
    FramesToMix(sample_rate);  // settles the carry this span starts behind by
    std::fill(stereo_out, stereo_out + 2 * static_cast<size_t>(frames), 0.f);
    for (int i = 0; i < mixed_voices_; ++i)
        MixVoice(voices_[i].span, stereo_out, frames, sample_rate, span_lag_);
    // The limiter bends the finished sum; applied per voice, it could not keep the total in range.
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) stereo_out[i] = SoftClip(stereo_out[i]);
}

}  // namespace ts
