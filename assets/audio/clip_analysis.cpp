/*
 * Computes levels, loop seams and spectra from a clip's interleaved samples without changing them.
 * MeasureLevels and MeasureSeam read the samples directly, and RmsEnvelope calls MeasureLevels
 * slice by slice. PowerSpectrum mixes the channels, applies a window and runs Fft;
 * SpectralCentroid and BandShare reduce its result to one number and ignore the lowest bin, so a
 * constant offset weighs little.
 */
#include "assets/audio/clip_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace ts {

namespace {

// In-place radix-2 transform, unscaled. The size must be a power of two.
void Fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Reorders the input by reversed index bits, as the passes below expect: with 8 values, 1
    // (001) trades places with 4 (100). The i < j test stops a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<float> w(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> wn(1.f, 0.f);
            for (size_t j = 0; j < len / 2; ++j) {
                const std::complex<float> u = a[i + j], v = a[i + j + len / 2] * wn;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// Mean of the channels, so opposite signals cancel: 0.5 and -0.5 give 0.
float MonoAt(const AudioClip& clip, int frame) {
    const int ch = clip.channels();
    float sum = 0.f;
    for (int c = 0; c < ch; ++c) sum += clip.data()[static_cast<size_t>(frame) * ch + c];
    return sum / static_cast<float>(ch);
}

}  // namespace

float Decibels(float amplitude) {
    // The floor makes silence -180 dB instead of minus infinity.
    return 20.f * std::log10(std::max(amplitude, 1e-9f));
}

Levels MeasureLevels(const AudioClip& clip, int first, int count) {
    const int frames = clip.samples();
    // A start outside the clip is pulled to its nearest end. One past the end leaves no samples,
    // and all levels stay 0.
    first = std::clamp(first, 0, frames);
    const int last = count < 0 ? frames : std::min(frames, first + count);
    Levels levels;
    const size_t ch = static_cast<size_t>(clip.channels());
    // Doubles, so that small samples still count late in a long sum.
    double sum = 0.0, squares = 0.0;
    for (size_t i = static_cast<size_t>(first) * ch; i < static_cast<size_t>(last) * ch; ++i) {
        const float x = clip.data()[i];
        levels.peak = std::max(levels.peak, std::fabs(x));
        sum += x;
        squares += static_cast<double>(x) * x;
    }
    const double n = static_cast<double>(last - first) * static_cast<double>(ch);
    if (n > 0) {
        levels.dc = static_cast<float>(sum / n);
        levels.rms = static_cast<float>(std::sqrt(squares / n));
    }
    return levels;
}

Seam MeasureSeam(const AudioClip& clip) {
    Seam seam;
    const int frames = clip.samples();
    const int ch = clip.channels();
    if (frames < 2) return seam;
    const auto& d = clip.data();
    std::vector<float> steps;
    steps.reserve(static_cast<size_t>(frames - 1) * ch);
    for (int c = 0; c < ch; ++c) {
        seam.jump = std::max(
            seam.jump, std::fabs(d[static_cast<size_t>(c)] - d[static_cast<size_t>(frames - 1) * ch + c]));
        for (int i = 1; i < frames; ++i)
            steps.push_back(
                std::fabs(d[static_cast<size_t>(i) * ch + c] - d[static_cast<size_t>(i - 1) * ch + c]));
    }
    // Steps of all channels are ranked together. With 10500 steps, k is 10489, so a few hard
    // transients do not set the typical step.
    const size_t k =
        std::min(steps.size() - 1, static_cast<size_t>(0.999 * static_cast<double>(steps.size())));
    // Puts just the k-th value in its place, which is cheaper than a full sort.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    seam.typical = steps[k];
    return seam;
}

std::vector<float> PowerSpectrum(const AudioClip& clip, int size, int windows) {
    std::vector<float> power(static_cast<size_t>(size / 2), 0.f);
    const int frames = clip.samples();
    if (frames == 0) return power;
    // A clip shorter than one window is analysed whole, padded with silence.
    const int span = std::min(frames, size);
    // At most four windows per `size` frames: 4096 frames at size 2048 give 8 windows about 292.6
    // frames apart, the last ending at the clip's end.
    const int count = frames < size ? 1 : std::max(1, std::min(windows, frames / size * 4));
    const double hop = count > 1 ? static_cast<double>(frames - size) / (count - 1) : 0.0;
    std::vector<std::complex<float>> buffer(static_cast<size_t>(size));
    for (int w = 0; w < count; ++w) {
        const int start = static_cast<int>(w * hop);
        for (int i = 0; i < size; ++i) {
            // The window spans the real samples, so a short clip also tapers to zero before its
            // padding.
            const float hann =
                i < span ? 0.5f - 0.5f * static_cast<float>(std::cos(2.0 * M_PI * i / span)) : 0.f;
            buffer[static_cast<size_t>(i)] = {i < span ? MonoAt(clip, start + i) * hann : 0.f, 0.f};
        }
        Fft(buffer);
        // The input is real, so the upper half would mirror these bins.
        for (int b = 0; b < size / 2; ++b)
            power[static_cast<size_t>(b)] += std::norm(buffer[static_cast<size_t>(b)]);
    }
    for (float& p : power) p /= static_cast<float>(count);
    return power;
}

float SpectralCentroid(const AudioClip& clip) {
    const std::vector<float> power = PowerSpectrum(clip);
    // Twice the bin count is the transform size: 48000 Hz over 2048 gives bins of 23.4 Hz.
    const float bin = static_cast<float>(clip.sampleRate()) / (2.f * static_cast<float>(power.size()));
    double weighted = 0.0, total = 0.0;
    for (size_t b = 1; b < power.size(); ++b) {
        weighted += static_cast<double>(power[b]) * b * bin;
        total += power[b];
    }
    // A silent clip has no power to divide by and returns 0.
    return total > 0 ? static_cast<float>(weighted / total) : 0.f;
}

float BandShare(const AudioClip& clip, float low, float high) {
    const std::vector<float> power = PowerSpectrum(clip);
    const float bin = static_cast<float>(clip.sampleRate()) / (2.f * static_cast<float>(power.size()));
    double in = 0.0, total = 0.0;
    for (size_t b = 1; b < power.size(); ++b) {
        const float hz = static_cast<float>(b) * bin;
        total += power[b];
        // `high` is excluded, so neighbouring bands do not count a bin twice.
        if (hz >= low && hz < high) in += power[b];
    }
    return total > 0 ? static_cast<float>(in / total) : 0.f;
}

std::vector<float> RmsEnvelope(const AudioClip& clip, int windows) {
    std::vector<float> envelope;
    const int frames = clip.samples();
    for (int w = 0; w < windows; ++w) {
        // Multiplied as long long, since frames times windows can exceed an int. Each slice ends
        // where the next begins: 10 frames in 4 windows split at 2, 5 and 7.
        const int first = static_cast<int>(static_cast<long long>(frames) * w / windows);
        const int last = static_cast<int>(static_cast<long long>(frames) * (w + 1) / windows);
        envelope.push_back(MeasureLevels(clip, first, last - first).rms);
    }
    return envelope;
}

}  // namespace ts
