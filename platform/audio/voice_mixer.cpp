#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace ts {

StereoGain PanGains(float pan, int channels) {
    pan = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    const float angle = (pan + 1.f) * static_cast<float>(std::numbers::pi / 4.0);
    StereoGain g{std::cos(angle), std::sin(angle)};
    if (channels == 2) {
        g.left = std::min(1.f, g.left * std::numbers::sqrt2_v<float>);
        g.right = std::min(1.f, g.right * std::numbers::sqrt2_v<float>);
    }
    return g;
}

float SoftClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kSoftClipKnee) return x;
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    constexpr float room = 1.f - kSoftClipKnee;
    const float bent = kSoftClipKnee + room * std::tanh((magnitude - kSoftClipKnee) / room);
    return std::copysign(bent, x);
}

namespace {

template <int Channels>
void Render(const VoiceSpan& span, float* out, int count, double pos, double step) {
    const AudioClip& clip = *span.clip;
    const float* data = clip.data().data();
    const int frames = clip.samples();
    const double end = frames;
    for (int i = 0; i < count; ++i, pos += step) {
        if (pos >= end) {
            if (!span.loop) return;
            pos = std::fmod(pos, end);
        }
        const int i0 = static_cast<int>(pos);
        int i1 = i0 + 1;
        if (i1 >= frames) i1 = span.loop ? 0 : frames - 1;
        const float t = static_cast<float>(pos - i0);
        if constexpr (Channels == 1) {
            const float s = data[i0] + (data[i1] - data[i0]) * t;
            out[2 * i] += s * span.gain.left;
            out[2 * i + 1] += s * span.gain.right;
        } else {
            const float l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * t;
            const float r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * t;
            out[2 * i] += l * span.gain.left;
            out[2 * i + 1] += r * span.gain.right;
        }
    }
}

}  // namespace

void MixVoice(const VoiceSpan& span, float* stereo_out, int frames, int sample_rate, double lag_frames) {
    if (!span.clip || span.clip->samples() == 0 || frames <= 0 || sample_rate <= 0) return;
    const double end = span.clip->samples();
    const double step = std::max(0.0, span.speed) / sample_rate;
    double pos;
    int first = 0;
    if (span.fresh) {
        const double begin = lag_frames + std::max(0.0, span.lead_in) * sample_rate;
        first = static_cast<int>(std::clamp(std::ceil(begin - 1e-9), 0.0, double(frames)));
        pos = std::max(span.start, span.start + (first - begin) * step);
    } else {
        pos = span.start - lag_frames * step;
        // Just past a wrap, the first frames still belong to the end of the previous lap.
        if (pos < 0.0) pos = span.loop ? std::fmod(pos, end) + end : 0.0;
    }
    if (first >= frames) return;
    float* out = stereo_out + 2 * static_cast<size_t>(first);
    if (span.clip->channels() == 1)
        Render<1>(span, out, frames - first, pos, step);
    else
        Render<2>(span, out, frames - first, pos, step);
}

}  // namespace ts
