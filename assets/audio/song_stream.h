#pragma once
// A song played while it is made: its own thread synthesises it block by block into a streamed
// clip's ring, a couple of seconds ahead of the playhead, so neither the main thread's frames nor
// memory pay for the song's full length (a whole song rendered ahead is tens of megabytes).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "assets/audio/song.h"
#include "assets/audio/song_renderer.h"
#include "platform/audio/audio_clip.h"

namespace ts {

class SongStream {
  public:
    // About 4 s at the songs' 32 kHz: ahead of the playhead by far more than any frame lasts, and small.
    static constexpr int kCapacityFrames = 1 << 17;

    // Makes the first `prefill_seconds` on the calling thread (so playback can start at once with
    // sound in it), then the rest on the stream's thread.
    SongStream(Song song, double prefill_seconds, int capacity_frames = kCapacityFrames);
    // Stops the thread; the clip stays valid for whoever still holds it (it just ends in silence).
    ~SongStream();
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    int64_t writtenFrames() const { return clip_->stream()->written(); }

  private:
    static constexpr int kChunkFrames = 8 * SongRenderer::kBlockFrames;
    // Makes what fits in the ring now; false once the whole song is made.
    bool Fill();
    void Run();

    SongRenderer renderer_;  // the stream's thread's alone once it runs
    std::shared_ptr<AudioClip> clip_;
    std::vector<float> chunk_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace ts
