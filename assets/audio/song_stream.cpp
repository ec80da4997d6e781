#include "assets/audio/song_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ts {

namespace {
// How often the thread looks for room in the ring: a small share of the ring's length, so
// the reader never catches up with it, and no wake-up call is asked of the main thread.
constexpr auto kPoll = std::chrono::milliseconds(5);
}  // namespace

SongStream::SongStream(Song song, double prefill_seconds, int capacity_frames)
    : renderer_(std::move(song)),
      clip_(AudioClip::CreateStreamed(renderer_.song().name, renderer_.song().sample_rate, 2,
                                      renderer_.totalFrames(), capacity_frames)),
      chunk_(static_cast<size_t>(kChunkFrames) * 2, 0.f) {
    AudioStream& stream = *clip_->stream();
    constexpr int kBlock = SongRenderer::kBlockFrames;
    const int asked = static_cast<int>(std::ceil(std::max(prefill_seconds, 0.0) * clip_->sampleRate()));
    int want = std::min((asked + kBlock - 1) / kBlock * kBlock, stream.capacity());
    while (want > 0) {
        const int made = renderer_.RenderTo(chunk_.data(), std::min(want, kChunkFrames));
        if (made <= 0) break;
        stream.Write(chunk_.data(), made);
        want -= made;
    }
    if (!renderer_.done()) thread_ = std::thread([this] { Run(); });
}

SongStream::~SongStream() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool SongStream::Fill() {
    AudioStream& stream = *clip_->stream();
    while (!renderer_.done()) {
        const int room = stream.Writable();
        const int left = renderer_.totalFrames() - renderer_.renderedFrames();
        // Whole chunks, or the song's last frames: no sliver of a block at a time.
        if (room < std::min(kChunkFrames, left)) return true;
        const int made = renderer_.RenderTo(chunk_.data(), std::min(room, kChunkFrames));
        if (made <= 0) return true;
        stream.Write(chunk_.data(), made);
        std::lock_guard lock(mutex_);
        if (stop_) return true;
    }
    return false;
}

void SongStream::Run() {
    while (Fill()) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, kPoll, [this] { return stop_; })) return;
    }
}

}  // namespace ts
