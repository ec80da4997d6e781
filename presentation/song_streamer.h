#pragma once
// Plays a generated song while it is still being rendered: the clip exists at its full length
// from the start, and each frame renders a little more ahead of the playhead, so no frame pays
// for the whole song.

#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

namespace ts {

class SongRenderer;

class SongStreamer : public Component {
  public:
    SongStreamer();
    ~SongStreamer() override;

    Ref<AudioSource> Source;
    std::string Song;         // a name from the music library
    float StartAhead = 1.5f;  // seconds rendered before playback starts
    float KeepAhead = 4.f;    // seconds kept rendered ahead of the playhead
    bool Loop = true;

    void Start() override;
    void Update() override;

    // Switches to another song now: renders StartAhead seconds of it and starts playback in the
    // same call, so the source reads as playing right away (a player watching for a song's end
    // does not see a gap). False, with nothing changed, for an unknown name.
    bool Stream(const std::string& song);

    bool playing() const { return started_playback_; }
    float renderedSeconds() const;

  private:
    std::unique_ptr<SongRenderer> renderer_;
    bool started_playback_ = false;
};

}  // namespace ts
