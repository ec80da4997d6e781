#include "platform/audio/audio_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ts {

AudioStream::AudioStream(int channels, int capacity_frames)
    : channels_(std::max(channels, 1)),
      mask_(std::bit_ceil(static_cast<uint64_t>(std::max(capacity_frames, 64))) - 1),
      ring_(static_cast<size_t>(mask_ + 1) * static_cast<size_t>(channels_), 0.f) {}

int AudioStream::Writable() const {
    const int64_t room = read_.load(std::memory_order_acquire) + capacity() -
                         written_.load(std::memory_order_relaxed);
    return static_cast<int>(std::clamp<int64_t>(room, 0, capacity()));
}

void AudioStream::Write(const float* interleaved, int frames) {
    int64_t at = written_.load(std::memory_order_relaxed);
    const size_t ch = static_cast<size_t>(channels_);
    while (frames > 0) {
        // Up to the ring's end, then on from its start.
        const uint64_t slot = static_cast<uint64_t>(at) & mask_;
        const int run = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames), mask_ + 1 - slot));
        std::memcpy(ring_.data() + slot * ch, interleaved, static_cast<size_t>(run) * ch * sizeof(float));
        interleaved += static_cast<size_t>(run) * ch;
        frames -= run;
        at += run;
    }
    written_.store(at, std::memory_order_release);
}

void AudioStream::SetReadPosition(int64_t frame) {
    // Only forwards: a frame once given up may already be overwritten.
    int64_t current = read_.load(std::memory_order_relaxed);
    if (frame > current) read_.store(frame, std::memory_order_release);
}

int64_t AudioStream::lowest() const {
    // The producer may be rewriting the slots of any frame below the read position.
    return read_.load(std::memory_order_acquire);
}

}  // namespace ts
