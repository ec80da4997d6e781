#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
inline void AddFrame(const float* data, int i0, int i1, float t, StereoGain gain, float* out) {
    if constexpr (Channels == 1) {
        const float s = data[i0] + (data[i1] - data[i0]) * t;
        out[0] += s * gain.left;
        out[1] += s * gain.right;
    } else {
        const float l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * t;
        const float r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * t;
        out[0] += l * gain.left;
        out[1] += r * gain.right;
    }
}

template <int Channels>
void Render(const VoiceSpan& span, float* out, int count, double pos, double step) {
    const float* data = span.clip->data().data();
    const int frames = span.clip->samples();
    const double end = frames;
    // Below this position the next clip frame exists, so the inner loop needs no checks.
    const double inner_end = frames - 1;
    int i = 0;
    while (i < count) {
        if (pos >= end) {
            if (!span.loop) return;
            pos = std::fmod(pos, end);
        }
        int run = count - i;
        if (step > 0.0) run = std::min(run, static_cast<int>(std::max(0.0, (inner_end - pos) / step)));
        if (pos >= inner_end) run = 0;
        if (run > 0) {
            // 32.32 fixed point: whole frames and the fraction fall out of one integer.
            constexpr double kOne = 4294967296.0;
            uint64_t p = static_cast<uint64_t>(pos * kOne);
            const uint64_t dp = static_cast<uint64_t>(step * kOne);
            float* o = out + 2 * i;
            for (int k = 0; k < run; ++k, p += dp, o += 2) {
                const int i0 = static_cast<int>(p >> 32);
                const float t = static_cast<float>(static_cast<uint32_t>(p)) * static_cast<float>(1.0 / kOne);
                AddFrame<Channels>(data, i0, i0 + 1, t, span.gain, o);
            }
            i += run;
            pos += run * step;
        } else {
            // Near the clip's end: past its last frame, interpolate into the loop's start or hold.
            const int i0 = static_cast<int>(pos);
            const int i1 = i0 + 1 < frames ? i0 + 1 : span.loop ? 0 : i0;
            AddFrame<Channels>(data, i0, i1, static_cast<float>(pos - i0), span.gain, out + 2 * i);
            ++i;
            pos += step;
        }
    }
}

// A streamed clip: only the frames its ring holds now are heard; one not yet made or already
// overwritten (the producer fell behind, or the game stalled) is silence rather than stale sound.
// Streams do not loop: a stream is made once, front to back.
template <int Channels>
void RenderStreamed(const VoiceSpan& span, float* out, int count, double pos, double step) {
    const AudioStream& stream = *span.clip->stream();
    const int64_t written = stream.written();
    const int64_t lowest = stream.lowest();
    const int64_t frames = span.clip->samples();
    constexpr double kOne = 4294967296.0;
    uint64_t p = static_cast<uint64_t>(pos * kOne);
    const uint64_t dp = static_cast<uint64_t>(step * kOne);
    for (int k = 0; k < count; ++k, p += dp, out += 2) {
        const int64_t i0 = static_cast<int64_t>(p >> 32);
        if (i0 >= frames) return;
        const int64_t i1 = std::min(i0 + 1, frames - 1);
        if (i0 < lowest || i1 >= written) continue;
        const float t = static_cast<float>(static_cast<uint32_t>(p)) * static_cast<float>(1.0 / kOne);
        const float* a = stream.frame(i0);
        const float* b = stream.frame(i1);
        if constexpr (Channels == 1) {
            const float v = a[0] + (b[0] - a[0]) * t;
            out[0] += v * span.gain.left;
            out[1] += v * span.gain.right;
        } else {
            out[0] += (a[0] + (b[0] - a[0]) * t) * span.gain.left;
            out[1] += (a[1] + (b[1] - a[1]) * t) * span.gain.right;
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
    if (span.clip->stream()) {
        if (span.clip->channels() == 1)
            RenderStreamed<1>(span, out, frames - first, pos, step);
        else
            RenderStreamed<2>(span, out, frames - first, pos, step);
        return;
    }
    if (span.clip->channels() == 1)
        Render<1>(span, out, frames - first, pos, step);
    else
        Render<2>(span, out, frames - first, pos, step);
}

}  // namespace ts
