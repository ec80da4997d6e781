/*
 * Synthesises a song as interleaved stereo floats, one block at a time. Setup turns the beat-timed
 * notes into a list of start frames sorted in time; RenderBlock consumes that list, renders the
 * voices in the stretches between note starts, then filters and mixes the tracks, adds reverb and
 * delay, and applies the master stage and the fades. Voices, filters, effects and the pumping
 * level carry over from block to block, so blocks must be made in song order and cannot be made
 * twice. RenderSome and RenderTo advance the same position, but RenderTo leaves the clip
 * untouched, so mixing them would leave silent holes in it.
 */
#include "assets/audio/song_renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>

#include "assets/audio/drum_kit.h"
#include "assets/audio/envelope.h"
#include "platform/core/log.h"

namespace ts {

namespace {
constexpr int kFlushBlocks = 16;  // blocks gathered before each copy into the clip
constexpr int kQuietBlocks = 4;   // a track silent this long skips its EQ and mix
constexpr int kFadeIn = 64;       // frames at the very start brought up from silence
}  // namespace

SongRenderer::SongRenderer(Song song) : song_(std::move(song)) {
    assert(song_.bpm > 0.f && song_.sample_rate > 0 && "songs are code: a tempo and a rate are always set");
    const float rate = static_cast<float>(song_.sample_rate);
    // With half a second to the beat at 32000 Hz this is 16000 frames, so a note on beat 2.5
    // starts at frame 40000.
    frames_per_beat_ = rate * static_cast<float>(song_.SecondsPerBeat());
    const double seconds = song_.beats * song_.SecondsPerBeat() + std::max(song_.tail, 0.1f);
    total_frames_ = static_cast<int>(std::ceil(seconds * song_.sample_rate));
    // The closing fade lasts 1.5 s but at most a quarter of the song: 4 s at 32000 Hz is 128000
    // frames, so it fades over 32000 rather than 48000. Under four frames this is 0; the fade then
    // starts at the song's end and its division is never reached.
    fade_frames_ = std::min(total_frames_ / 4, static_cast<int>(1.5f * rate));

    schedule_.reserve(song_.notes.size());
    for (size_t i = 0; i < song_.notes.size(); ++i) {
        const NoteEvent& note = song_.notes[i];
        if (note.track < 0 || note.track >= static_cast<int>(song_.tracks.size())) {
            Log::Error(Str("Song '", song_.name, "': a note names track ", note.track, " of ",
                           song_.tracks.size(), "; skipped"));
            continue;
        }
        const int64_t start = std::llround(std::max(note.beat, 0.0) * frames_per_beat_);
        if (start >= total_frames_) continue;
        // A note of zero or negative length still gets a gate of one frame.
        const int64_t gate = std::max<int64_t>(1, std::llround(note.length * frames_per_beat_));
        // The index is into song_.notes, which stays unsorted, so sorting the schedule does not
        // disturb it.
        schedule_.push_back({start, gate, static_cast<int>(i)});
    }
    // Stable, so notes on the same frame keep the song's order. That order matters in Trigger: it
    // decides which note takes over a mono voice, which side a spread note goes to and which track
    // chokes the other.
    std::stable_sort(schedule_.begin(), schedule_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.start < b.start; });

    // tracks_ runs parallel to song_.tracks: the same index means the same track in both.
    tracks_.resize(song_.tracks.size());
    for (size_t t = 0; t < song_.tracks.size(); ++t) {
        const Track& track = song_.tracks[t];
        TrackState& state = tracks_[t];
        // At least one voice even for a polyphony of 0 or less, because Trigger takes voices[0]
        // when it finds none free.
        state.voices.resize(track.mono ? 1 : static_cast<size_t>(std::max(track.polyphony, 1)));
        // A drum's hit is rendered at its first note, so a song starts (on the caller's thread)
        // without making the hits of drums that come in later (on the stream's thread).
        state.drum_pending = std::holds_alternative<DrumHit>(track.instrument);
        state.left.assign(kBlock, 0.f);
        state.right.assign(kBlock, 0.f);
        if (track.lowpass > 0.f) {
            state.low_left.Set(BiquadType::Lowpass, track.lowpass, 0.7f, rate);
            state.low_right.Set(BiquadType::Lowpass, track.lowpass, 0.7f, rate);
        }
        if (track.highpass > 0.f) {
            state.high_left.Set(BiquadType::Highpass, track.highpass, 0.7f, rate);
            state.high_right.Set(BiquadType::Highpass, track.highpass, 0.7f, rate);
        }
    }
    reverb_.Setup(song_.reverb, rate);
    delay_.Setup(song_.delay, rate);
    master_.Setup(rate, song_.lowpass);
    duck_release_ = DecayCoefficient(0.5f * static_cast<float>(song_.SecondsPerBeat()), rate);
    for (auto* buffer : {&mix_left_, &mix_right_, &reverb_left_, &reverb_right_, &delay_left_, &delay_right_,
                         &wet_left_, &wet_right_, &duck_curve_})
        buffer->assign(kBlock, 0.f);
    // RenderSome's scratch space: 16 blocks of 256 stereo frames, 8192 floats.
    interleaved_.assign(static_cast<size_t>(kBlock) * 2 * kFlushBlocks, 0.f);
    kicks_.reserve(8);
}

// Made lazily, so a renderer used through RenderTo does not pay for a clip of the whole song.
const std::shared_ptr<AudioClip>& SongRenderer::clip() const {
    if (!clip_) {
        clip_ = AudioClip::CreateSilent(song_.name, song_.sample_rate, 2, total_frames_);
        assert(clip_ && "songs are written with a valid sample rate");
    }
    return clip_;
}

// Rounds as the constructor does for notes, so a mark lands on the very frame where a note of that
// beat starts. Beats past the end give the song's length.
int SongRenderer::FrameOfBeat(double beat) const {
    return static_cast<int>(std::min<int64_t>(total_frames_, std::llround(beat * frames_per_beat_)));
}

bool SongRenderer::RenderSome(int frames) {
    int target = std::min(total_frames_, rendered_ + std::max(frames, 0));
    // Whole blocks only: the block grid never depends on how a caller slices the work, so neither
    // do the samples.
    if (target > rendered_) target = std::min(total_frames_, (target + kBlock - 1) / kBlock * kBlock);
    while (rendered_ < target) {
        int gathered = 0;
        const int chunk = std::min(target - rendered_, kBlock * kFlushBlocks);
        while (gathered < chunk) {
            const int n = std::min(kBlock, chunk - gathered);
            RenderBlock(n, interleaved_.data() + static_cast<size_t>(gathered) * 2);
            gathered += n;
        }
        // rendered_ is the destination in the clip here, so it may advance only after the copy.
        clip()->SetData(std::span<const float>(interleaved_.data(), static_cast<size_t>(gathered) * 2),
                        rendered_);
        rendered_ += gathered;
    }
    return done();
}

// Rounds down where RenderSome rounds up, since the caller's buffer must not overflow: with more
// than 1000 frames left, a buffer of 1000 gets 768. A buffer under 256 frames gets 0 unless the
// rest of the song fits in it, so 0 alone does not prove that the song is over.
int SongRenderer::RenderTo(float* interleaved, int max_frames) {
    const int left = total_frames_ - rendered_;
    const int frames = left <= max_frames ? left : std::max(max_frames, 0) / kBlock * kBlock;
    for (int done = 0; done < frames; done += kBlock)
        RenderBlock(std::min(kBlock, frames - done), interleaved + static_cast<size_t>(done) * 2);
    // On this path rendered_ counts frames handed to the caller, not frames in the clip.
    rendered_ += frames;
    return frames;
}

void SongRenderer::RenderAll() {
    RenderSome(total_frames_);
}

// Renders frames from..to of the current block. The voices of a track share its two buffers, which
// RenderBlock clears once per block, so a block can be built up in several stretches.
void SongRenderer::RenderVoices(int from, int to) {
    if (to <= from) return;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackState& state = tracks_[t];
        for (Voice& voice : state.voices)
            if (voice.active())
                voice.Render(song_.tracks[t], state.left.data() + from, state.right.data() + from, to - from);
    }
}

// Starts the event's note on its track. The offset serves the pumping alone: a voice begins to
// sound where the next RenderVoices call begins, which is why RenderBlock must render up to the
// offset before calling this.
void SongRenderer::Trigger(const Scheduled& event, int offset) {
    const NoteEvent& note = song_.notes[static_cast<size_t>(event.note)];
    const Track& track = song_.tracks[static_cast<size_t>(note.track)];
    TrackState& state = tracks_[static_cast<size_t>(note.track)];
    const float rate = static_cast<float>(song_.sample_rate);
    if (state.drum_pending) {
        state.sample = RenderDrum(std::get<DrumHit>(track.instrument), rate);
        state.drum_pending = false;
    }
    // Voices may hold on to this pointer: once the drum hit is made, the vector is not changed
    // again, and tracks_ is not resized after construction.
    const std::vector<float>* sample = state.sample.empty() ? nullptr : &state.sample;
    if (track.mono) {
        Voice& voice = state.voices[0];
        // A voice still held, or still sounding when the note asks to glide, is carried on;
        // otherwise it is struck afresh.
        if (voice.held() || (note.glide && voice.active()))
            voice.Continue(track, note, event.gate, event.start);
        else
            voice.Start(track, note, event.gate, rate, track.pan, sample, event.start);
    } else {
        // A free voice, else the one struck longest ago: it has died away the most.
        Voice* chosen = nullptr;
        for (Voice& voice : state.voices)
            if (!voice.active()) {
                chosen = &voice;
                break;
            }
        if (!chosen) {
            chosen = &state.voices[0];
            // The strict comparison lets the lowest index win when several voices started on the
            // same frame.
            for (Voice& voice : state.voices)
                if (voice.startedAt() < chosen->startedAt()) chosen = &voice;
        }
        // Notes alternate sides, the first going to the negative one: pan 0.1 with spread 0.3
        // gives -0.2, then 0.4, then -0.2 again.
        const float side = state.next_side ? 1.f : -1.f;
        state.next_side ^= 1;
        chosen->Start(track, note, event.gate, rate, track.pan + track.spread * side, sample, event.start);
    }
    // A negative choke means no group. The note's own track is left out, or the voice just started
    // would be choked as well.
    if (track.choke >= 0)
        for (size_t t = 0; t < tracks_.size(); ++t)
            if (static_cast<int>(t) != note.track && song_.tracks[t].choke == track.choke)
                for (Voice& voice : tracks_[t].voices) voice.Choke();
    if (track.ducks_others) kicks_.push_back(offset);
    // A voice may start and die within one block, and is then inactive when RenderBlock counts.
    // Starting from 0 makes that count 1, so the block is still mixed however long the track was
    // silent before.
    state.quiet_blocks = 0;
}

// Makes the next block, from position_ on. It takes at most kBlock frames, the size of the work
// buffers, and writes two floats per frame.
void SongRenderer::RenderBlock(int frames, float* interleaved) {
    const int64_t start = position_;
    for (TrackState& state : tracks_) {
        std::fill(state.left.begin(), state.left.begin() + frames, 0.f);
        std::fill(state.right.begin(), state.right.begin() + frames, 0.f);
    }
    kicks_.clear();
    int cursor = 0;
    // A note exactly on the block's end waits for the next block. For a block from 256 to 512, a
    // note at 300 gets offset 44 and one at 512 becomes offset 0 of the block after.
    while (next_event_ < schedule_.size() && schedule_[next_event_].start < start + frames) {
        const Scheduled& event = schedule_[next_event_++];
        const int offset = static_cast<int>(std::max<int64_t>(0, event.start - start));
        // Voices sound up to this note before it changes them, so its timing is exact to the
        // frame. Notes on the same frame trigger one after another with no rendering between.
        if (offset > cursor) {
            RenderVoices(cursor, offset);
            cursor = offset;
        }
        Trigger(event, offset);
    }
    RenderVoices(cursor, frames);

    // Pumping: a few milliseconds down at each kick, then back up over half a beat.
    const float attack = 1.f - std::exp(-1.f / (0.003f * static_cast<float>(song_.sample_rate)));
    size_t kick = 0;
    for (int i = 0; i < frames; ++i) {
        while (kick < kicks_.size() && kicks_[kick] <= i) {
            duck_rising_ = true;
            ++kick;
        }
        if (duck_rising_) {
            // Aims at 1.05 because an exponential approach to 1 itself would hardly arrive. With
            // the 3 ms time constant, the climb from 0 passes 1 after about 9 ms. A kick during
            // the release climbs from the current level, so the curve does not jump.
            duck_ += (1.05f - duck_) * attack;
            if (duck_ >= 1.f) {
                duck_ = 1.f;
                duck_rising_ = false;
            }
        } else {
            duck_ *= duck_release_;
        }
        duck_curve_[i] = duck_;
    }

    std::fill(mix_left_.begin(), mix_left_.begin() + frames, 0.f);
    std::fill(mix_right_.begin(), mix_right_.begin() + frames, 0.f);
    std::fill(reverb_left_.begin(), reverb_left_.begin() + frames, 0.f);
    std::fill(reverb_right_.begin(), reverb_right_.begin() + frames, 0.f);
    std::fill(delay_left_.begin(), delay_left_.begin() + frames, 0.f);
    std::fill(delay_right_.begin(), delay_right_.begin() + frames, 0.f);
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackState& state = tracks_[t];
        const Track& track = song_.tracks[t];
        bool sounding = false;
        for (const Voice& voice : state.voices) sounding = sounding || voice.active();
        state.quiet_blocks = sounding ? 0 : state.quiet_blocks + 1;
        // Up to four silent blocks are still processed so that the filters can ring out; from the
        // fifth on the track is skipped.
        if (state.quiet_blocks > kQuietBlocks) continue;
        float* l = state.left.data();
        float* r = state.right.data();
        if (track.highpass > 0.f) {
            state.high_left.Process(l, frames);
            state.high_right.Process(r, frames);
        }
        if (track.lowpass > 0.f) {
            state.low_left.Process(l, frames);
            state.low_right.Process(r, frames);
        }
        const float gain = track.gain, duck = track.duck, reverb = track.reverb, delay = track.delay;
        const float* curve = duck_curve_.data();
        float *ml = mix_left_.data(), *mr = mix_right_.data();
        float *rl = reverb_left_.data(), *rr = reverb_right_.data();
        float *el = delay_left_.data(), *er = delay_right_.data();
        for (int i = 0; i < frames; ++i) {
            // With a duck of 0.6 the gain falls to 0.4 of its value at the bottom of the dip. The
            // reverb and delay sends are taken after this gain, so they pump along with the track.
            const float g = gain * (1.f - duck * curve[i]);
            const float dl = l[i] * g, dr = r[i] * g;
            ml[i] += dl;
            mr[i] += dr;
            rl[i] += dl * reverb;
            rr[i] += dr * reverb;
            el[i] += dl * delay;
            er[i] += dr * delay;
        }
    }
    reverb_.Process(reverb_left_.data(), reverb_right_.data(), wet_left_.data(), wet_right_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        // The reverb must be added before the delay runs, because the delay reuses the same wet
        // buffers.
        mix_left_[i] += wet_left_[i];
        mix_right_[i] += wet_right_[i];
    }
    delay_.Process(delay_left_.data(), delay_right_.data(), wet_left_.data(), wet_right_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        mix_left_[i] = (mix_left_[i] + wet_left_[i]) * song_.gain;
        mix_right_[i] = (mix_right_[i] + wet_right_[i]) * song_.gain;
    }
    master_.Process(mix_left_.data(), mix_right_.data(), frames);

    // The clip ends in silence whatever still rings, and starts from it even on a downbeat, so
    // songs follow each other without a click.
    const int64_t fade_start = total_frames_ - fade_frames_;
    for (int i = 0; i < frames; ++i) {
        float l = mix_left_[i], r = mix_right_[i];
        const int64_t frame = start + i;
        if (frame < kFadeIn) {
            // Frame 0 is silent, frame 32 is at half level and frame 64 is the first one left
            // alone.
            l *= static_cast<float>(frame) / kFadeIn;
            r *= static_cast<float>(frame) / kFadeIn;
        }
        if (frame >= fade_start) {
            // The added 1 makes x exactly 1 on the song's last frame, which is then set to 0
            // outright instead of to a rounded cosine. Halfway through the fade the gain is 0.5.
            const float x = static_cast<float>(frame - fade_start + 1) / static_cast<float>(fade_frames_);
            const float g = x >= 1.f ? 0.f : 0.5f * (1.f + std::cos(3.14159265f * x));
            l *= g;
            r *= g;
        }
        interleaved[2 * i] = l;
        interleaved[2 * i + 1] = r;
    }
    position_ += frames;
}

}  // namespace ts
