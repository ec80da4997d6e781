#pragma once
// Small helpers the sound effect generators share: sizes, levels, and loops.
//
// A looping clip is written "around a circle": anything placed near the end wraps to the start,
// and filters start the loop warmed up on its end, so the state they end in is the state they
// began with. The last sample then leads into the first exactly as any sample leads
// into the next, and the seam cannot click.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ts {

inline constexpr int kSoundRate = 44100;

inline int FramesFor(float seconds, int rate = kSoundRate) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * rate));
}

// Scales so the largest |sample| is `peak`.
inline void NormalizePeak(std::vector<float>& samples, float peak) {
    float top = 0.f;
    for (float x : samples) top = std::max(top, std::fabs(x));
    if (top > 0.f)
        for (float& x : samples) x *= peak / top;
}

// Short fades at both ends of a one-shot, so it starts and stops on silence.
inline void FadeEdges(std::vector<float>& mono, float in_seconds, float out_seconds, int rate = kSoundRate) {
    const size_t n = mono.size();
    const size_t in = std::min(n, static_cast<size_t>(in_seconds * rate));
    const size_t out = std::min(n, static_cast<size_t>(out_seconds * rate));
    for (size_t i = 0; i < in; ++i) mono[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) mono[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Adds `value` at `index`, wrapping around the loop.
inline void AddWrapped(std::vector<float>& loop, long index, float value) {
    const long n = static_cast<long>(loop.size());
    loop[static_cast<size_t>(((index % n) + n) % n)] += value;
}

// Runs `process(sample, index)` over the end of the loop to settle it, then over the whole loop,
// in place. The filters used here forget their past within milliseconds; the warm-up is far longer.
template <typename Process>
void FilterLoop(std::vector<float>& loop, Process&& process) {
    constexpr size_t kWarmUp = 16384;
    const size_t n = loop.size();
    const size_t from = n > kWarmUp ? n - kWarmUp : 0;
    for (size_t i = from; i < n; ++i) process(loop[i], i);
    // The warm-up read the end of the loop; it is overwritten only after the start has been done.
    std::vector<float> tail(loop.begin() + static_cast<long>(from), loop.end());
    for (size_t i = 0; i < n; ++i) loop[i] = process(i >= from ? tail[i - from] : loop[i], i);
}

// Interleaves two channels.
inline std::vector<float> Interleave(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

}  // namespace ts
