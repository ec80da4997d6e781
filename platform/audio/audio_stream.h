#pragma once
// The recent frames of a long clip that is made while it plays (a generated song): a ring of
// `capacity` frames that a producer thread fills ahead of the playhead and the mixer reads on the
// main thread. Only a few seconds are ever held, however long the clip.
//
// Rules the two sides rely on:
// - The producer writes frames in order from 0 and only while Writable() says there is room: frame
//   f overwrites frame f - capacity, so it waits until the reader has passed that one.
// - The reader (the audio system, every frame) says with SetReadPosition which frame it will read
//   from at the earliest; frames below it may be overwritten from then on.
// - A frame not yet written, or already overwritten, reads as silence.

#include <atomic>
#include <cstdint>
#include <vector>

namespace ts {

class AudioStream {
  public:
    // `capacity_frames` is rounded up to a power of two.
    AudioStream(int channels, int capacity_frames);
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return channels_; }
    int capacity() const { return static_cast<int>(mask_ + 1); }

    // --- producer thread ------------------------------------------------------------------------
    // Frames the producer may write now without touching any the reader may still need.
    int Writable() const;
    // Appends whole frames (at most Writable()), then publishes them to the reader.
    void Write(const float* interleaved, int frames);

    // --- reader (main thread) -------------------------------------------------------------------
    void SetReadPosition(int64_t frame);
    // Frames written so far (all of them ever, not only those still held).
    int64_t written() const { return written_.load(std::memory_order_acquire); }
    // The frames that may be read are [lowest(), written()): below the read position the
    // producer may already be rewriting them.
    int64_t lowest() const;
    // Samples of a held frame, interleaved channels.
    const float* frame(int64_t index) const {
        return ring_.data() + static_cast<size_t>(static_cast<uint64_t>(index) & mask_) * channels_;
    }
    // Bytes of samples held (the ring), for the memory figures.
    size_t bytes() const { return ring_.size() * sizeof(float); }

  private:
    int channels_;
    uint64_t mask_;
    std::vector<float> ring_;
    std::atomic<int64_t> written_{0};
    std::atomic<int64_t> read_{0};
};

}  // namespace ts
