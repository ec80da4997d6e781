#pragma once
// The arithmetic of mixing: pan laws, the output limiter and rendering one voice's span of a frame
// into a stereo buffer. Kept free of components so it can be checked on plain numbers.

namespace ts {

class AudioClip;

struct StereoGain {
    float left = 0.f;
    float right = 0.f;
};

// Constant-power pan, -1 full left, 0 centre, +1 full right. A mono voice at the centre gets
// sqrt(1/2) on each side, so its power is the same wherever it sits. A stereo voice is balanced
// with the same curve scaled so that the centre leaves both channels untouched.
StereoGain PanGains(float pan, int channels);

// Leaves |x| up to the knee unchanged and bends louder sums smoothly towards +-1, so overlapping
// voices never wrap or hard-clip on the device.
float SoftClip(float x);
inline constexpr float kSoftClipKnee = 0.75f;

// One voice over one frame's span: where it stood in its clip when the span began and how fast it
// moves. Rendering runs at a constant step, so pitch never wobbles with the frame rate.
struct VoiceSpan {
    const AudioClip* clip = nullptr;
    double start = 0.0;    // clip frame at the start of the span
    double speed = 0.0;    // clip frames per second (pitch × the clip's rate)
    double lead_in = 0.0;  // for a fresh voice: seconds of the span before it begins (a delayed play)
    StereoGain gain;
    bool loop = false;
    bool fresh = false;  // begins during this span, from `start`; otherwise it carries on from before
};

// Adds the span to `stereo_out` (interleaved left/right, `frames` frames at `sample_rate`),
// interpolating linearly between clip frames. `lag_frames` (0..1) is how far the first output
// frame lies before the span's start, the fraction of a frame carried over from earlier frames;
// with it, output frame n of the whole stream always plays the voice's position at time n / rate.
// A fresh voice is silent until it begins; a voice that is not looping stops at its clip's end.
void MixVoice(const VoiceSpan& span, float* stereo_out, int frames, int sample_rate, double lag_frames = 0.0);

}  // namespace ts
