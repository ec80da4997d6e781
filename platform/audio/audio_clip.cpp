/*
 * Builds audio clips in four ways: from given samples, silent, fed by a stream, or made on demand
 * by a callback. Each factory checks the format first and returns null when it is refused, so a
 * clip that exists has a positive sample rate and one or two channels. RealizeNow turns a deferred
 * clip into an ordinary one, and SetData triggers it before writing. Samples given to Create, made
 * by a callback or written by SetData pass through the same scrub, which keeps NaN and infinities
 * out of the clip's data.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"

namespace ts {

namespace {

// Runs before channels is used as a divisor, so it also rules out a division by zero.
bool ValidFormat(const std::string& name, int sample_rate, int channels) {
    if (sample_rate <= 0) {
        Log::Error(Str("Audio clip '", name, "': sample rate ", sample_rate, " is not positive"));
        return false;
    }
    if (channels != 1 && channels != 2) {
        Log::Error(Str("Audio clip '", name, "': ", channels, " channels (only mono and stereo play)"));
        return false;
    }
    return true;
}

// Replaces NaN and infinities with silence; returns how many there were.
size_t ScrubNonFinite(std::span<float> samples) {
    size_t bad = 0;
    for (float& s : samples)
        if (!std::isfinite(s)) {
            s = 0.f;
            ++bad;
        }
    return bad;
}

}  // namespace

// Expects a checked format and whole frames. Members initialise in the order the class declares
// them, so frames_ has to be declared before data_: it reads the size of data before the move
// empties it.
AudioClip::AudioClip(Checked, std::string clip_name, int sample_rate, int channels, std::vector<float> data)
    : name(std::move(clip_name)),
      sample_rate_(sample_rate),
      channels_(channels),
      frames_(static_cast<int>(data.size() / static_cast<size_t>(channels))),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sample_rate, int channels,
                                             std::vector<float> interleaved) {
    if (!ValidFormat(name, sample_rate, channels)) return nullptr;
    // Seven stereo samples leave one over: six are kept, which makes three frames. The cut comes
    // before the scrub, so a dropped sample is not counted as bad.
    if (size_t extra = interleaved.size() % static_cast<size_t>(channels); extra != 0) {
        Log::Warn(
            Str("Audio clip '", name, "': dropped ", extra, " trailing sample(s) that make no whole frame"));
        interleaved.resize(interleaved.size() - extra);
    }
    if (size_t bad = ScrubNonFinite(interleaved); bad != 0)
        Log::Warn(Str("Audio clip '", name, "': ", bad, " non-finite sample(s) replaced by silence"));
    return std::make_shared<AudioClip>(Checked{}, std::move(name), sample_rate, channels,
                                       std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, int sample_rate, int channels,
                                                   int frames) {
    if (frames < 0) {
        Log::Error(Str("Audio clip '", name, "': ", frames, " frames is negative"));
        return nullptr;
    }
    if (!ValidFormat(name, sample_rate, channels)) return nullptr;
    // Both factors are widened before multiplying, so a long stereo clip does not overflow int.
    std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.f);
    return std::make_shared<AudioClip>(Checked{}, std::move(name), sample_rate, channels, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::CreateStreamed(std::string name, int sample_rate, int channels,
                                                     int frames, int capacity_frames) {
    if (frames < 0) {
        Log::Error(Str("Audio clip '", name, "': ", frames, " frames is negative"));
        return nullptr;
    }
    if (!ValidFormat(name, sample_rate, channels)) return nullptr;
    auto clip = std::make_shared<AudioClip>(Checked{}, std::move(name), sample_rate, channels, std::vector<float>{});
    // The constructor counted 0 frames from the empty vector, so the announced length is set here.
    // data_ stays empty; the samples live in the stream's ring.
    clip->frames_ = frames;
    clip->stream_ = std::make_unique<AudioStream>(channels, capacity_frames);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int sample_rate, int channels, int frames,
                                                     std::function<std::vector<float>()> make) {
    if (frames < 0) {
        Log::Error(Str("Audio clip '", name, "': ", frames, " frames is negative"));
        return nullptr;
    }
    // Starting with 0 frames checks the format without allocating sample memory. The real length
    // is set right after, so it is known before the samples are made.
    auto clip = CreateSilent(std::move(name), sample_rate, channels, 0);
    if (!clip) return nullptr;
    clip->frames_ = frames;
    clip->deferred_ = std::move(make);
    return clip;
}

// Needs deferred_ to be set, since calling an empty std::function throws. It runs the maker, fits
// the result to the announced length and stores it.
void AudioClip::RealizeNow() const {
    // Taken first, so a maker that reads this clip cannot run twice.
    std::function<std::vector<float>()> make = std::move(deferred_);
    // A moved-from std::function is in an unspecified state; clearing it makes later tests of
    // deferred_ reliably false.
    deferred_ = nullptr;
    std::vector<float> made = make();
    const size_t want = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    // A stereo clip of 100 frames wants 200 samples: 150 made are padded with 50 zeros, and 260
    // lose their last 60.
    if (made.size() != want) {
        Log::Warn(Str("Audio clip '", name, "': made ", made.size(), " samples for its ", want,
                      "; fitted to its length, any gap silent"));
        made.resize(want, 0.f);
    }
    if (size_t bad = ScrubNonFinite(made); bad != 0)
        Log::Warn(Str("Audio clip '", name, "': ", bad, " non-finite sample(s) replaced by silence"));
    // Lets a const clip fill itself in late. The factories create clips as non-const objects, so
    // writing through the cast is well defined.
    const_cast<AudioClip&>(*this).data_ = std::move(made);
}

bool AudioClip::SetData(std::span<const float> interleaved, int offset_frames) {
    const size_t ch = static_cast<size_t>(channels_);
    // Comes first because a deferred clip has no samples to write into yet, and making them later
    // would overwrite what was set here.
    if (deferred_) RealizeNow();
    if (stream_) {
        Log::Error(Str("Audio clip '", name, "' is streamed: its samples come from its stream, not SetData"));
        return false;
    }
    // In a stereo clip of 10 frames, 4 samples at frame 8 just fit, while 6 would end at frame 11
    // and are refused whole. The sign is tested before the cast, which would turn a negative
    // offset into a huge one.
    if (offset_frames < 0 || interleaved.size() % ch != 0 ||
        static_cast<size_t>(offset_frames) + interleaved.size() / ch > static_cast<size_t>(frames_)) {
        Log::Error(Str("Audio clip '", name, "': ", interleaved.size(), " samples at frame ", offset_frames,
                       " do not fit its ", frames_, " frames of ", channels_, " channel(s)"));
        return false;
    }
    std::span<float> target(data_.data() + static_cast<size_t>(offset_frames) * ch, interleaved.size());
    std::copy(interleaved.begin(), interleaved.end(), target.begin());
    // Scrubs the clip's own copy, and only the part just written, because the caller's samples are
    // const.
    if (size_t bad = ScrubNonFinite(target); bad != 0)
        Log::Warn(Str("Audio clip '", name, "': ", bad, " non-finite sample(s) replaced by silence"));
    return true;
}

}  // namespace ts
