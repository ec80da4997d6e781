#include "presentation/song_streamer.h"

#include "assets/audio/music_library.h"
#include "platform/core/log.h"

namespace ts {

SongStreamer::SongStreamer() = default;
SongStreamer::~SongStreamer() = default;

float SongStreamer::renderedSeconds() const {
    if (!stream_) return 0.f;
    return static_cast<float>(stream_->writtenFrames()) / static_cast<float>(stream_->clip()->sampleRate());
}


void SongStreamer::Start() {
    if (stream_ || Song.empty()) return;  // already streaming, or driven through Stream
    stream_ = MakeSongStream(Song, StartAhead);
}

bool SongStreamer::Stream(const std::string& song) {
    std::unique_ptr<SongStream> next = MakeSongStream(song, StartAhead);
    if (!next) return false;
    Song = song;
    stream_ = std::move(next);
    started_playback_ = false;
    if (Source) Play();
    return true;
}

void SongStreamer::Play() {
    Source->clip = stream_->clip();
    // A stream is made once, front to back: looping is a fresh stream of the song (Update).
    Source->loop = false;
    Source->Play();
    started_playback_ = true;
}

void SongStreamer::Update() {
    if (!stream_ || !Source) return;
    if (!started_playback_) {
        Play();
        return;
    }
    if (Loop && !Source->isPlaying() && Source->clip == stream_->clip()) Stream(Song);
}

}  // namespace ts
