#include "presentation/song_streamer.h"

#include <algorithm>

#include "assets/audio/music_library.h"
#include "platform/core/log.h"

namespace ts {

SongStreamer::SongStreamer() = default;
SongStreamer::~SongStreamer() = default;

float SongStreamer::renderedSeconds() const {
    if (!renderer_ || !renderer_->clip()) return 0.f;
    return static_cast<float>(renderer_->renderedFrames()) /
           static_cast<float>(renderer_->clip()->sampleRate());
}

void SongStreamer::Start() {
    if (renderer_ || Song.empty()) return;  // already streaming, or driven through Stream
    renderer_ = MakeSongRenderer(Song);
    if (!renderer_) return;
    int rate = renderer_->clip()->sampleRate();
    renderer_->RenderSome(static_cast<int>(StartAhead * static_cast<float>(rate)));
}

bool SongStreamer::Stream(const std::string& song) {
    std::unique_ptr<SongRenderer> next = MakeSongRenderer(song);
    if (!next) return false;
    Song = song;
    renderer_ = std::move(next);
    const int rate = renderer_->clip()->sampleRate();
    renderer_->RenderSome(static_cast<int>(StartAhead * static_cast<float>(rate)));
    started_playback_ = false;
    if (Source) {
        Source->clip = renderer_->clip();
        Source->loop = Loop;
        Source->Play();
        started_playback_ = true;
    }
    return true;
}

void SongStreamer::Update() {
    if (!renderer_ || !Source) return;
    int rate = renderer_->clip()->sampleRate();
    if (!started_playback_) {
        Source->clip = renderer_->clip();
        Source->loop = Loop;
        Source->Play();
        started_playback_ = true;
    }
    if (renderer_->done()) return;
    // Render up to KeepAhead seconds past the playhead, in slices of at most a tenth of a second
    // so that catching up after a stall is spread over several frames.
    int playhead = static_cast<int>(Source->time() * static_cast<float>(rate));
    int wanted =
        std::min(renderer_->totalFrames(), playhead + static_cast<int>(KeepAhead * static_cast<float>(rate)));
    int missing = wanted - renderer_->renderedFrames();
    if (missing > 0) renderer_->RenderSome(std::min(missing, rate / 10));
}

}  // namespace ts
