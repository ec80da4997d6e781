#pragma once
// Turns a Song into stereo sound, a slice at a time, either into a clip of the song's full length
// (RenderSome: silent where not yet rendered, so a player can start it early) or into the
// caller's buffer (RenderTo, for a stream that holds only a few seconds). Use one or the other on
// one renderer. Either way the song is made in the same whole blocks, so the samples never depend
// on how the work was sliced.

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/audio/biquad.h"
#include "assets/audio/master_bus.h"
#include "assets/audio/reverb.h"
#include "assets/audio/song.h"
#include "assets/audio/stereo_delay.h"
#include "assets/audio/voice.h"
#include "platform/audio/audio_clip.h"

namespace ts {

class SongRenderer {
  public:
    explicit SongRenderer(Song song);

    const Song& song() const { return song_; }
    // The whole song's clip, made (silent, at full length) on first use.
    const std::shared_ptr<AudioClip>& clip() const;
    int totalFrames() const { return total_frames_; }
    int renderedFrames() const { return rendered_; }
    bool done() const { return rendered_ >= total_frames_; }
    // Frame at which a section mark starts.
    int FrameOfBeat(double beat) const;

    // Renders up to `frames` more frames into the clip; true once the whole song is in.
    bool RenderSome(int frames);
    void RenderAll();
    // Renders the next frames into `interleaved` (stereo): as many whole blocks as fit in
    // `max_frames`, or the song's last frames. Returns the frames written, 0 once done.
    int RenderTo(float* interleaved, int max_frames);
    static constexpr int kBlockFrames = 256;

  private:
    static constexpr int kBlock = kBlockFrames;
    struct Scheduled {
        int64_t start;
        int64_t gate;
        int note;
    };
    struct TrackState {
        std::vector<Voice> voices;
        std::vector<float> sample;  // drum tracks' hit
        bool drum_pending = false;  // a drum track whose hit is not rendered yet
        std::vector<float> left, right;
        Biquad low_left, low_right, high_left, high_right;
        int next_side = 0;
        int quiet_blocks = 0;
    };

    void RenderBlock(int frames, float* interleaved);
    void RenderVoices(int from, int to);
    void Trigger(const Scheduled& event, int offset);

    Song song_;
    mutable std::shared_ptr<AudioClip> clip_;
    int total_frames_ = 0;
    int rendered_ = 0;      // frames copied into the clip
    int64_t position_ = 0;  // frames rendered, a little ahead of rendered_ within a chunk
    int fade_frames_ = 0;
    std::vector<Scheduled> schedule_;
    size_t next_event_ = 0;
    std::vector<TrackState> tracks_;
    Reverb reverb_;
    StereoDelay delay_;
    MasterBus master_;
    float frames_per_beat_ = 0.f;
    std::vector<int> kicks_;  // offsets within the block where the pumping restarts
    float duck_ = 0.f;        // how far pumping tracks are pushed down now
    bool duck_rising_ = false;
    float duck_release_ = 0.f;
    std::vector<float> mix_left_, mix_right_, reverb_left_, reverb_right_, delay_left_, delay_right_;
    std::vector<float> wet_left_, wet_right_, duck_curve_, interleaved_;
};

}  // namespace ts
