#pragma once
// Plays a generated song while it is being made: the song is synthesised on its own thread into
// a streamed clip a couple of seconds ahead of the playhead (SongStream), so the main thread only
// starts it and memory holds only those seconds.

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

namespace ts {

class SongStream;

class SongStreamer : public Component {
  public:
    SongStreamer();
    ~SongStreamer() override;

    Ref<AudioSource> Source;
    std::string Song;         // a name from the music library
    float StartAhead = 0.1f;  // seconds made on the main thread before playback starts
    bool Loop = true;         // the song starts again when it ends

    void Start() override;
    void Update() override;

    // Switches to another song now: makes StartAhead seconds of it and starts playback in the
    // same call, so the source reads as playing right away (a player watching for a song's end
    // does not see a gap). False, with nothing changed, for an unknown name.
    bool Stream(const std::string& song);

    bool playing() const { return started_playback_; }
    float renderedSeconds() const;

  private:
    void Play();

    std::unique_ptr<SongStream> stream_;
    bool started_playback_ = false;
};

}  // namespace ts
