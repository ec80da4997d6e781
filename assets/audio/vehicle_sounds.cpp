#include "assets/audio/vehicle_sounds.h"

#include <array>
#include <cmath>

#include "assets/audio/biquad.h"
#include "assets/audio/dsp_random.h"
#include "assets/audio/envelope.h"
#include "assets/audio/oscillator.h"
#include "assets/audio/sound_tools.h"
#include "assets/audio/state_variable_filter.h"

namespace ts {

namespace {

constexpr float kRate = static_cast<float>(kSoundRate);
constexpr float kPi = 3.14159265f;

struct Resonance {
    float hz, q, gain;
};

// A decaying ring at `hz` added from `start`, `decay` seconds to fade by 40 dB.
void Ring(std::vector<float>& out, int start, float hz, float decay, float level, float detune_per_s = 0.f) {
    const float coef = DecayCoefficient(decay, kRate);
    float amp = level, phase = 0.f;
    for (int i = start; i < static_cast<int>(out.size()) && amp > 1e-4f; ++i) {
        phase += (hz + detune_per_s * static_cast<float>(i - start) / kRate) / kRate;
        out[static_cast<size_t>(i)] += FastSine(phase) * amp;
        amp *= coef;
    }
}

// A short burst of filtered noise: the building block of knocks, ticks and rattles.
void Burst(std::vector<float>& out, int start, float seconds, float hz, float q, float level,
           DspRandom& random) {
    Biquad band(BiquadType::Bandpass, hz, q, kRate);
    WhiteNoise noise(static_cast<uint32_t>(random.Next()));
    const int n = FramesFor(seconds);
    for (int i = 0; i < n * 4 && start + i < static_cast<int>(out.size()); ++i) {
        const float env = i < n ? std::exp(-4.f * static_cast<float>(i) / static_cast<float>(n)) : 0.f;
        out[static_cast<size_t>(start + i)] += band.Process(noise.Next() * env) * level;
    }
}

}  // namespace

std::vector<float> EngineLoop(bool high, float seconds) {
    const int frames = FramesFor(seconds);
    // A whole number of firings fits the loop, so the pulse train itself repeats exactly.
    const float target_hz = high ? 117.f : 30.f;
    const int firings = std::max(1, static_cast<int>(std::lround(target_hz * frames / kRate)));
    const double period = static_cast<double>(frames) / firings;
    DspRandom random(high ? 0xe4917 : 0x1d1e);

    // Four cylinders never fire quite alike: the pattern repeats every crank turn pair, which is
    // what makes an idle lope; the high-rev run is smoother.
    std::array<float, 4> cylinder = {1.f, 0.78f, 0.93f, 0.7f};
    if (high) cylinder = {1.f, 0.92f, 0.97f, 0.9f};
    std::vector<float> excitation(static_cast<size_t>(frames), 0.f);
    WhiteNoise noise(high ? 77u : 78u);
    const float width = high ? 0.22f : 0.32f;
    for (int f = 0; f < firings; ++f) {
        const float amp = cylinder[static_cast<size_t>(f % 4)] * (1.f + 0.06f * random.Bipolar());
        const double start = f * period + random.Bipolar() * period * 0.015;
        const int length = static_cast<int>(period * width);
        for (int i = 0; i < length; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(length);
            const float pulse = std::sin(kPi * x) * std::exp(-2.5f * x);
            AddWrapped(excitation, static_cast<long>(start) + i, amp * pulse);
            // Combustion is not clean: a little noise rides on each pressure pulse.
            AddWrapped(excitation, static_cast<long>(start) + i,
                       amp * pulse * noise.Next() * (high ? 0.45f : 0.3f));
        }
    }
    // Remove the pulses' average so the pipes get pressure swings, not a steady push.
    double mean = 0.0;
    for (float x : excitation) mean += x;
    mean /= frames;
    for (float& x : excitation) x -= static_cast<float>(mean);

    const std::array<Resonance, 3> pipes =
        high ? std::array<Resonance, 3>{{{180.f, 1.4f, 1.f}, {520.f, 2.5f, 0.6f}, {1450.f, 3.f, 0.3f}}}
             : std::array<Resonance, 3>{{{95.f, 1.2f, 1.f}, {310.f, 2.f, 0.7f}, {880.f, 3.f, 0.35f}}};
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    for (const Resonance& r : pipes) {
        std::vector<float> band = excitation;
        Biquad filter(BiquadType::Bandpass, r.hz, r.q, kRate);
        FilterLoop(band, [&](float x, size_t) { return filter.Process(x); });
        for (size_t i = 0; i < out.size(); ++i) out[i] += band[i] * r.gain;
    }
    // Intake roar at high revs: noise that breathes with the firing.
    if (high) {
        std::vector<float> roar(static_cast<size_t>(frames));
        WhiteNoise hiss(91u);
        for (size_t i = 0; i < roar.size(); ++i) {
            const float breathe = 0.6f + 0.4f * FastSine(static_cast<float>(std::fmod(i, period) / period));
            roar[i] = hiss.Next() * breathe;
        }
        Biquad band(BiquadType::Bandpass, 900.f, 0.8f, kRate);
        FilterLoop(roar, [&](float x, size_t) { return band.Process(x); });
        for (size_t i = 0; i < out.size(); ++i) out[i] += roar[i] * 0.05f;
    }
    Biquad top(BiquadType::Lowpass, high ? 4000.f : 2500.f, 0.7f, kRate);
    FilterLoop(out, [&](float x, size_t) { return top.Process(x); });
    NormalizePeak(out, 1.f);
    for (float& x : out) x = std::tanh(x * (high ? 1.8f : 1.4f));
    // Saturating a lopsided wave leaves an offset; a loop can drop its mean without a seam.
    double offset = 0.0;
    for (float x : out) offset += x;
    offset /= static_cast<double>(out.size());
    for (float& x : out) x -= static_cast<float>(offset);
    NormalizePeak(out, 0.85f);
    return out;
}

std::vector<float> Horn(float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    // Two horns a major third apart, as most cars carry.
    for (float hz : {415.f, 520.f}) {
        Oscillator o;
        float level = 0.f;
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The diaphragm takes a moment to settle on its pitch.
            o.SetFrequency(hz * (1.f - 0.03f * std::exp(-t / 0.02f)), kRate);
            level = std::min(1.f, t / 0.012f);
            out[static_cast<size_t>(i)] += o.Square(0.3f) * level;
        }
    }
    Biquad bell(BiquadType::Peak, 2400.f, 1.5f, kRate, 9.f);
    Biquad body(BiquadType::Bandpass, 900.f, 0.6f, kRate);
    for (float& x : out) x = std::tanh(1.5f * body.Process(bell.Process(x)));
    FadeEdges(out, 0.004f, 0.06f);
    NormalizePeak(out, 0.6f);
    return out;
}

std::vector<float> TyreSkid(float seconds) {
    const int frames = FramesFor(seconds);
    const float loop = static_cast<float>(frames) / kRate;
    // Whole cycles in the loop, for the tone and for every wobble of it, so the phase comes
    // back to where it started.
    const float base = std::round(980.f * loop) / loop;
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(frames);
        const float wobble =
            55.f * FastSine(3.f * u) + 22.f * FastSine(7.f * u + 0.2f) + 9.f * FastSine(19.f * u + 0.06f);
        phase += (base + wobble) / kRate;
        const float p = static_cast<float>(phase - std::floor(phase));
        const float grip = 0.75f + 0.25f * FastSine(5.f * u) * FastSine(11.f * u + 0.3f);
        out[static_cast<size_t>(i)] =
            grip * (FastSine(p) + 0.35f * FastSine(2.f * p) + 0.15f * FastSine(3.f * p));
    }
    std::vector<float> rub(static_cast<size_t>(frames));
    WhiteNoise noise(4242u);
    for (float& x : rub) x = noise.Next();
    Biquad band(BiquadType::Bandpass, 2200.f, 1.2f, kRate);
    FilterLoop(rub, [&](float x, size_t) { return band.Process(x); });
    for (size_t i = 0; i < out.size(); ++i) out[i] = 0.7f * out[i] + 0.9f * rub[i];
    NormalizePeak(out, 0.75f);
    return out;
}

std::vector<float> CrashImpact(int variant, float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    DspRandom random(0xc4a5 + static_cast<uint64_t>(variant));
    // Every crash starts with the body's thump: a falling low sine.
    const float thump_hz = variant == 0 ? 62.f : variant == 1 ? 80.f : 110.f;
    const float thump_decay = variant == 0 ? 0.35f : 0.2f;
    float phase = 0.f;
    for (int i = 0; i < FramesFor(thump_decay * 1.5f) && i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += thump_hz * (0.65f + 0.35f * std::exp(-t / 0.05f)) / kRate;
        out[static_cast<size_t>(i)] += FastSine(phase) * std::exp(-t * 4.6f / thump_decay) * 0.9f;
    }
    Burst(out, 0, 0.03f, 1800.f, 0.6f, 2.5f, random);

    if (variant == 0) {
        // Crumpling steel: panels ringing at unrelated pitches, then falling debris.
        for (float hz : {410.f, 733.f, 1187.f, 1831.f, 2654.f, 3420.f})
            Ring(out, FramesFor(random.Range(0.f, 0.03f)), hz * random.Range(0.97f, 1.03f),
                 random.Range(0.25f, 0.7f), random.Range(0.08f, 0.2f), -40.f);
        // The crunch: a dense rasp that stutters as metal folds.
        WhiteNoise grit(911u);
        Biquad crunch(BiquadType::Bandpass, 1100.f, 0.7f, kRate);
        for (int i = 0; i < FramesFor(0.45f) && i < frames; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float stutter = 0.5f + 0.5f * FastSine(31.f * t + 0.5f * FastSine(7.f * t));
            out[static_cast<size_t>(i)] +=
                crunch.Process(grit.Next()) * std::exp(-t / 0.15f) * stutter * 1.2f;
        }
        for (int i = 0; i < 9; ++i)
            Burst(out, FramesFor(random.Range(0.f, 0.12f)), 0.05f, random.Range(500.f, 3000.f), 1.5f, 1.2f,
                  random);
        for (int i = 0; i < 14; ++i) {
            const float t = 0.15f + std::pow(random.Unit(), 1.6f) * (seconds - 0.4f);
            Burst(out, FramesFor(t), 0.012f, random.Range(1500.f, 5000.f), 3.f,
                  random.Range(0.2f, 0.8f) * (1.f - t / seconds), random);
        }
    } else if (variant == 1) {
        // Breaking glass: a burst of bright shards, then tinkling pieces for a second.
        Burst(out, 0, 0.08f, 5000.f, 0.7f, 1.8f, random);
        for (int i = 0; i < 260; ++i) {
            const float t = std::pow(random.Unit(), 2.2f) * (seconds - 0.35f);
            Ring(out, FramesFor(t), random.Range(2800.f, 9000.f), random.Range(0.01f, 0.06f),
                 random.Range(0.03f, 0.16f) * (1.f - 0.7f * t / seconds));
        }
        for (float hz : {520.f, 1240.f}) Ring(out, 0, hz, 0.25f, 0.12f);
    } else {
        // A bumper giving way: sharp plastic cracks, then a grinding scrape.
        for (int i = 0; i < 5; ++i)
            Burst(out, FramesFor(0.01f * i + random.Range(0.f, 0.01f)), 0.008f, random.Range(2500.f, 4500.f),
                  2.f, 2.f, random);
        WhiteNoise grit(313u);
        Biquad band(BiquadType::Bandpass, 1400.f, 0.9f, kRate);
        const int from = FramesFor(0.05f), to = std::min(frames, FramesFor(0.75f));
        for (int i = from; i < to; ++i) {
            const float t = static_cast<float>(i - from) / static_cast<float>(to - from);
            const float chatter = 0.55f + 0.45f * FastSine((38.f + 20.f * t) * static_cast<float>(i) / kRate);
            out[static_cast<size_t>(i)] += band.Process(grit.Next()) * chatter * (1.f - t) * 0.9f;
        }
        for (int i = 0; i < 6; ++i) {
            const float t = random.Range(0.2f, seconds - 0.2f);
            Burst(out, FramesFor(t), 0.015f, random.Range(800.f, 2500.f), 2.f, 0.5f, random);
        }
    }
    for (float& x : out) x = std::tanh(x * 1.3f);
    FadeEdges(out, 0.0005f, 0.1f);
    NormalizePeak(out, 0.9f);
    return out;
}

}  // namespace ts
