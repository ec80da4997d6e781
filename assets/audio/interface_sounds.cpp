/*
 * Synthesises the garage and menu effects from scratch. Each public function makes a silent buffer
 * of the requested length, writes layers into it, then runs FadeEdges and NormalizePeak over the
 * result. Most layers come from three additive helpers: Tick for short noisy contacts, Ring for
 * decaying tones and Bell for stacked rings. They take a start frame and stop at the buffer's end,
 * so a short `seconds` cuts or drops the late events instead of writing past it. Refusal and
 * StartBeep use oscillators instead, filtered once the whole buffer is written.
 */
#include "assets/audio/interface_sounds.h"

#include <algorithm>
#include <cmath>

#include "assets/audio/biquad.h"
#include "assets/audio/dsp_random.h"
#include "assets/audio/envelope.h"
#include "assets/audio/oscillator.h"
#include "assets/audio/sound_tools.h"

namespace ts {

namespace {

// A float copy of the rate, so that the per-frame divisions below stay in float.
constexpr float kRate = static_cast<float>(kSoundRate);

// Adds a sine whose amplitude is multiplied by a fixed factor per frame. The loop ends at the
// buffer's end or once the amplitude reaches 1e-4, so a long buffer costs nothing after the tone
// has died. `phase` counts whole cycles and is never wrapped, because FastSine drops the integer
// part.
void Ring(std::vector<float>& out, int start, float hz, float decay, float level) {
    const float coef = DecayCoefficient(decay, kRate);
    float amp = level, phase = 0.f;
    for (int i = start; i < static_cast<int>(out.size()) && amp > 1e-4f; ++i) {
        phase += hz / kRate;
        out[static_cast<size_t>(i)] += FastSine(phase) * amp;
        amp *= coef;
    }
}

// Adds a burst of noise through a bandpass: `hz` places its colour and `q` sets how pitched it
// sounds. The same seed gives the same noise again.
void Tick(std::vector<float>& out, int start, float seconds, float hz, float q, float level, uint32_t seed) {
    Biquad band(BiquadType::Bandpass, hz, q, kRate);
    WhiteNoise noise(seed);
    // At least one frame, since the envelope divides by n.
    const int n = std::max(1, FramesFor(seconds));
    // The burst fills the first n frames, falling to about exp(-5), or 0.007. The filter then gets
    // silence for five times as long, so its own ringing fades out instead of being cut off.
    for (int i = 0; i < n * 6 && start + i < static_cast<int>(out.size()); ++i) {
        const float env = i < n ? std::exp(-5.f * static_cast<float>(i) / static_cast<float>(n)) : 0.f;
        out[static_cast<size_t>(start + i)] += band.Process(noise.Next() * env) * level;
    }
}

// A struck metal bar: partials at the ratios of a free bar, the upper ones dying first.
void Bell(std::vector<float>& out, int start, float hz, float decay, float level) {
    // For the 2093 Hz bell of CashRegister the partials land at 2093, about 5768 and about 11311
    // Hz.
    Ring(out, start, hz, decay, level);
    Ring(out, start, hz * 2.756f, decay * 0.55f, level * 0.5f);
    Ring(out, start, hz * 5.404f, decay * 0.3f, level * 0.25f);
}

}  // namespace

std::vector<float> ButtonClick(int variant, float seconds) {
    std::vector<float> out(static_cast<size_t>(FramesFor(seconds)), 0.f);
    switch (variant) {
        case 0:
            Tick(out, 0, 0.002f, 4500.f, 1.5f, 1.5f, 11u);
            Ring(out, 0, 1850.f, 0.018f, 0.5f);
            break;
        case 1:
            Tick(out, 0, 0.003f, 1600.f, 2.f, 1.5f, 12u);
            Ring(out, 0, 780.f, 0.035f, 0.6f);
            Ring(out, 0, 1210.f, 0.02f, 0.25f);
            break;
        default:
            for (int i = 0; i < 2; ++i) {
                // The second tap comes 45 ms after the first, with its tick at 0.65 of the level
                // and its ring at 1200 Hz instead of 1400. Its own seed keeps the noise from being
                // an exact copy.
                const int at = FramesFor(0.045f * i);
                Tick(out, at, 0.002f, 3200.f, 1.5f, 1.f - 0.35f * i, 13u + i);
                Ring(out, at, 1400.f - 200.f * i, 0.015f, 0.35f);
            }
            break;
    }
    FadeEdges(out, 0.0003f, 0.01f);
    NormalizePeak(out, 0.6f);
    return out;
}

std::vector<float> CashRegister(float seconds) {
    std::vector<float> out(static_cast<size_t>(FramesFor(seconds)), 0.f);
    DspRandom random(0xca54);
    // The keys and the drawer's release: a quick run of clacks.
    for (int i = 0; i < 4; ++i)
        Tick(out, FramesFor(0.022f * i), 0.006f, random.Range(1800.f, 3200.f), 2.f, 0.9f, 20u + i);
    // The clacks start at 0, 22, 44 and 66 ms. This longer, broader burst follows at 100 ms, just
    // before the bells at 120 ms.
    Tick(out, FramesFor(0.1f), 0.04f, 2500.f, 0.8f, 0.8f, 30u);
    // "Ching": two bells a third apart, then the coins.
    const int bell = FramesFor(0.12f);
    Bell(out, bell, 2093.f, 0.9f, 0.5f);
    // 4 ms late, so the two strikes do not start on the same frame.
    Bell(out, bell + FramesFor(0.004f), 2637.f, 0.8f, 0.4f);
    // The coins start 0.05 to 0.45 s after the bell, which is 0.17 to 0.57 s into the clip.
    for (int i = 0; i < 18; ++i)
        Ring(out, bell + FramesFor(random.Range(0.05f, 0.45f)), random.Range(4000.f, 8000.f),
             random.Range(0.02f, 0.08f), random.Range(0.03f, 0.09f));
    FadeEdges(out, 0.0005f, 0.08f);
    NormalizePeak(out, 0.75f);
    return out;
}

std::vector<float> FitPart(int variant, float seconds) {
    std::vector<float> out(static_cast<size_t>(FramesFor(seconds)), 0.f);
    DspRandom random(0xf17 + static_cast<uint64_t>(variant));
    // A heavy knock: a sine dropping from `hz` towards 0.7 of it within a few tens of
    // milliseconds, plus a dull tick for the body and a bright one for the contact. It captures
    // `random` by reference, so each call draws two new noise seeds and moves the sequence on for
    // later draws.
    auto clunk = [&](float at, float hz, float level) {
        const int start = FramesFor(at);
        float phase = 0.f;
        // By 0.14 s the envelope is down to about 0.009 of its start, so the cut is slight.
        for (int i = 0; i < FramesFor(0.14f) && start + i < static_cast<int>(out.size()); ++i) {
            const float t = static_cast<float>(i) / kRate;
            phase += hz * (0.7f + 0.3f * std::exp(-t / 0.02f)) / kRate;
            out[static_cast<size_t>(start + i)] += FastSine(phase) * std::exp(-t / 0.03f) * level;
        }
        Tick(out, start, 0.012f, 420.f, 1.2f, level * 1.5f, static_cast<uint32_t>(random.Next()));
        Tick(out, start, 0.004f, 2600.f, 2.f, level * 0.6f, static_cast<uint32_t>(random.Next()));
    };
    switch (variant) {
        case 0: {
            // A ratchet wound a few turns, each click a little quicker, then the part seats.
            float t = 0.f;
            for (int i = 0; i < 5; ++i) {
                Tick(out, FramesFor(t), 0.004f, 2700.f, 6.f, 1.2f, 40u + i);
                Ring(out, FramesFor(t), 3300.f, 0.02f, 0.15f);
                // The gaps shrink from 75 ms to 43 ms, which puts the clicks at 0, 75, 142, 201
                // and 252 ms. `t` leaves the loop at 295 ms, so the clunk lands at 335 ms.
                t += 0.075f - 0.008f * i;
            }
            clunk(t + 0.04f, 105.f, 0.9f);
            break;
        }
        case 1: {
            // An impact wrench: a fast hammering that tightens up.
            const float length = 0.38f;
            // The hammering rate climbs from 24 towards 44 blows per second, so the gap falls from
            // about 42 ms to 23 ms. The ticks rise from 1900 towards 2800 Hz over the same
            // stretch.
            for (float t = 0.f; t < length; t += 1.f / (24.f + 20.f * t / length)) {
                Tick(out, FramesFor(t), 0.006f, 1900.f + 900.f * t / length, 3.f, 0.9f,
                     static_cast<uint32_t>(random.Next()));
                Ring(out, FramesFor(t), 240.f, 0.02f, 0.3f);
            }
            clunk(length + 0.03f, 90.f, 0.7f);
            break;
        }
        default:
            clunk(0.f, 120.f, 1.f);
            clunk(0.09f, 140.f, 0.5f);
            // The spring that holds it rings on.
            Ring(out, FramesFor(0.1f), 1760.f, 0.35f, 0.12f);
            Ring(out, FramesFor(0.1f), 2630.f, 0.2f, 0.06f);
            break;
    }
    FadeEdges(out, 0.0005f, 0.05f);
    NormalizePeak(out, 0.8f);
    return out;
}

std::vector<float> Refusal(float seconds) {
    std::vector<float> out(static_cast<size_t>(FramesFor(seconds)), 0.f);
    // Two buzzes, the second lower: "nuh-uh". Two slightly apart pitches beat against each other.
    struct Buzz {
        float at, length, hz;
    };
    for (const Buzz& b : {Buzz{0.f, 0.17f, 131.f}, Buzz{0.24f, 0.24f, 117.f}}) {
        // New oscillators for each buzz, so both start at phase zero.
        Oscillator a, c;
        const int start = FramesFor(b.at), n = FramesFor(b.length);
        for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
            const float t = static_cast<float>(i) / kRate;
            a.SetFrequency(b.hz, kRate);
            // 6% above the other oscillator: 131 against about 139 Hz beats roughly eight times a
            // second.
            c.SetFrequency(b.hz * 1.06f, kRate);
            const float env = std::min(1.f, t / 0.01f) * std::min(1.f, (b.length - t) / 0.03f);
            out[static_cast<size_t>(start + i)] += (a.Square(0.5f) + 0.7f * c.Saw()) * env;
        }
    }
    Biquad dark(BiquadType::Lowpass, 1400.f, 0.8f, kRate);
    Biquad nasal(BiquadType::Peak, 700.f, 2.f, kRate, 6.f);
    // Filtering after both buzzes are written lets one pair of filters run on through the gap, so
    // the first buzz's tail rings out into it.
    for (float& x : out) x = nasal.Process(dark.Process(x));
    FadeEdges(out, 0.001f, 0.03f);
    NormalizePeak(out, 0.7f);
    return out;
}

std::vector<float> StartBeep(bool go, float seconds) {
    std::vector<float> out(static_cast<size_t>(FramesFor(seconds)), 0.f);
    const float hz = go ? 1320.f : 660.f;
    const float length = go ? seconds * 0.9f : seconds * 0.8f;
    Oscillator tone, octave;
    tone.SetFrequency(hz, kRate);
    octave.SetFrequency(hz * 2.f, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Past `length` the release factor would turn negative and the beep would return inverted.
        // The remaining 10 or 20% of the buffer stays silent and takes the filter's tail.
        if (t > length) break;
        const float env = std::min(1.f, t / 0.005f) * std::min(1.f, (length - t) / 0.04f);
        // A square softened by its octave: the timing lights' beep, clear over an engine.
        out[i] = (0.6f * tone.Square(0.5f) + 0.25f * octave.Square(0.5f)) * env;
    }
    Biquad soft(BiquadType::Lowpass, 3200.f, 0.7f, kRate);
    for (float& x : out) x = soft.Process(x);
    FadeEdges(out, 0.001f, 0.02f);
    NormalizePeak(out, 0.6f);
    return out;
}

std::vector<float> SprayCan(float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    DspRandom random(0x5b7a);
    // Shaking: the mixing ball knocks the can's ends, twice per shake.
    for (int i = 0; i < 6; ++i) {
        // Odd knocks come 20 ms late, giving 0, 75, 110, 185, 220 and 295 ms: alternate gaps of 75
        // and 35 ms.
        const float t = 0.055f * i + (i % 2 ? 0.02f : 0.f);
        Tick(out, FramesFor(t), 0.003f, random.Range(4500.f, 6000.f), 4.f, 0.9f, 60u + i);
        Ring(out, FramesFor(t), 5200.f, 0.03f, 0.12f);
    }
    // Then the hiss, with the slight flutter of a nozzle.
    const float start = 0.42f, end = seconds - 0.05f;
    WhiteNoise noise(71u);
    Biquad high(BiquadType::Highpass, 2500.f, 0.7f, kRate);
    Biquad air(BiquadType::Peak, 7500.f, 1.f, kRate, 6.f);
    for (int i = FramesFor(start); i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A 30 ms rise and a 150 ms fall ending 50 ms before the clip does. The clamp holds those
        // last frames at zero, where the fall would otherwise go negative.
        const float env = std::min(1.f, (t - start) / 0.03f) * std::clamp((end - t) / 0.15f, 0.f, 1.f);
        const float flutter = 1.f + 0.08f * FastSine(23.f * t);
        out[static_cast<size_t>(i)] += air.Process(high.Process(noise.Next())) * env * flutter * 0.35f;
    }
    FadeEdges(out, 0.0005f, 0.02f);
    NormalizePeak(out, 0.7f);
    return out;
}

}  // namespace ts
