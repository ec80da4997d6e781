/*
 * Builds rain, city and wind loops and a one-shot splash out of seeded noise, filters and short
 * sine tones. The three loops shape a left and a right buffer separately, interleave them and only
 * then set the peak level. Their one-off events wrap from the end of the buffer to its start, and
 * slow changes run whole cycles per loop. Splash works on a single buffer where events that reach
 * the end are cut off. The seeds are fixed, and the order of the random draws is part of each
 * sound: an added draw changes the ones after it.
 */
#include "assets/audio/ambient_sounds.h"

#include <algorithm>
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

// Each layer and side passes its own seed; reusing one would make two layers correlated.
std::vector<float> Noise(int frames, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(frames));
    WhiteNoise noise(seed);
    for (float& x : out) x = noise.Next();
    return out;
}

// A drop: a short decaying sine, written around the loop into both sides.
void Drop(std::vector<float>& left, std::vector<float>& right, long start, float hz, float decay, float level,
          float pan) {
    // Has to come out below 1, as the fall of `amp` is what ends the loop below.
    const float coef = DecayCoefficient(decay, kRate);
    // Equal-power panning: the squared gains add up to 1, so a drop is as loud in the middle
    // (0.707 on each side) as at an edge. `pan` must stay within 0 to 1.
    const float gl = std::sqrt(1.f - pan), gr = std::sqrt(pan);
    const long n = static_cast<long>(left.size());
    float amp = level, phase = 0.f;
    // The drop runs until it has faded below 1e-4, whatever its length, and continues at frame 0
    // when it meets the end. Needs non-empty sides of equal length and a `start` that is not
    // negative.
    for (long i = start % n; amp > 1e-4f; ++i) {
        if (i == n) i = 0;
        phase += hz / kRate;
        const float y = FastSine(phase) * amp;
        left[static_cast<size_t>(i)] += y * gl;
        right[static_cast<size_t>(i)] += y * gr;
        amp *= coef;
    }
}

}  // namespace

std::vector<float> RainLoop(float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> sides[2];
    DspRandom random(0x7a1);
    for (int c = 0; c < 2; ++c) {
        // The wash of countless far drops: noise between roughly 500 Hz and 7 kHz, the two sides
        // independent so it surrounds the listener.
        std::vector<float> wash = Noise(frames, 100u + c);
        // Filters carry state from sample to sample, so each side gets fresh ones and nothing of
        // the left leaks into the right.
        Biquad low(BiquadType::Highpass, 500.f, 0.6f, kRate);
        Biquad high(BiquadType::Lowpass, 7000.f, 0.6f, kRate);
        FilterLoop(wash, [&](float x, size_t) { return high.Process(low.Process(x)); });
        std::vector<float> rumble = Noise(frames, 200u + c);
        Biquad deep(BiquadType::Lowpass, 250.f, 0.7f, kRate);
        FilterLoop(rumble, [&](float x, size_t) { return deep.Process(x); });
        sides[c].resize(static_cast<size_t>(frames));
        for (size_t i = 0; i < sides[c].size(); ++i) sides[c][i] = 0.25f * wash[i] + 0.6f * rumble[i];
    }
    // Near drops: clear ticks, mostly faint, some landing on something hollow.
    const int drops = static_cast<int>(seconds * 260.f);
    for (int d = 0; d < drops; ++d) {
        // If rounding lifts the product to `frames` itself, Drop's modulo brings it back to 0.
        const long at = static_cast<long>(random.Unit() * static_cast<float>(frames));
        // Cubing pushes sizes towards zero: a draw of 0.5 gives 0.125 and a level of about 0.11,
        // against 0.55 at the very top.
        const float size = std::pow(random.Unit(), 3.f);
        const float pan = random.Unit();
        const bool hollow = random.Chance(0.08f);
        const float hz = hollow ? random.Range(700.f, 1500.f) : random.Range(2200.f, 6500.f);
        const float decay = hollow ? random.Range(0.015f, 0.03f) : random.Range(0.002f, 0.006f);
        const float level = (0.05f + 0.5f * size) * (hollow ? 0.7f : 1.f);
        Drop(sides[0], sides[1], at, hz, decay, level, pan);
    }
    // Interleaved before the level is set, so one gain serves both sides and the stereo balance
    // holds.
    std::vector<float> out = Interleave(sides[0], sides[1]);
    NormalizePeak(out, 0.6f);
    return out;
}

std::vector<float> CityLoop(float seconds) {
    const int frames = FramesFor(seconds);
    DspRandom random(0xc17);
    std::vector<float> sides[2];
    for (int c = 0; c < 2; ++c) {
        // The city's constant low roar, breathing slowly (whole cycles per loop).
        std::vector<float> roar = Noise(frames, 300u + c);
        Biquad deep(BiquadType::Lowpass, 180.f, 0.7f, kRate);
        Biquad body(BiquadType::Peak, 90.f, 1.f, kRate, 4.f);
        FilterLoop(roar, [&](float x, size_t i) {
            const float u = static_cast<float>(i) / static_cast<float>(frames);
            // The swell stays between 0.6 and 1.0 and completes two cycles per loop. The right
            // side's offset of 0.3 cycle keeps the two from breathing in step.
            return body.Process(deep.Process(x)) * (0.8f + 0.2f * FastSine(2.f * u + 0.3f * c));
        });
        std::vector<float> air = Noise(frames, 400u + c);
        Biquad hiss(BiquadType::Bandpass, 2500.f, 0.5f, kRate);
        FilterLoop(air, [&](float x, size_t) { return hiss.Process(x); });
        sides[c].resize(static_cast<size_t>(frames));
        for (size_t i = 0; i < sides[c].size(); ++i) sides[c][i] = 1.4f * roar[i] + 0.03f * air[i];
    }
    // Cars passing at a distance: tyre and engine noise that swells, sweeps across and darkens as
    // it goes by.
    const int passes = std::max(2, static_cast<int>(seconds * 0.5f));
    for (int p = 0; p < passes; ++p) {
        // Each pass has its own equal slot of the loop and a centre 10 to 90 percent into it, so
        // cars spread out instead of bunching. With 10 passes, pass 3 is centred between 0.31 and
        // 0.39 of the loop.
        const float centre = (static_cast<float>(p) + random.Range(0.1f, 0.9f)) / static_cast<float>(passes);
        const float length = random.Range(2.5f, 4.5f);
        const bool rightward = random.Chance(0.5f);
        const float level = random.Range(0.25f, 0.6f);
        WhiteNoise noise(500u + static_cast<uint32_t>(p));
        StateVariableFilter tone;
        // Can be negative for an early pass: centre 0.05 and length 4 s in a 20 s loop start at
        // -0.05 of the loop. AddWrapped puts that part at the loop's end.
        const long start = static_cast<long>((centre - 0.5f * length / seconds) * frames);
        const int n = FramesFor(length);
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            // Half a sine cycle, zero at both ends and 1 in the middle. The cube makes the car's
            // approach more sudden: a quarter of the way in, 0.707 becomes 0.354.
            const float rise = FastSine(0.5f * x);
            const float swell = rise * rise * rise;
            // Retuned once per 32 samples to save work; the first sample is among them, so the
            // filter is set before it is used.
            if (i % 32 == 0) tone.Set(1400.f - 700.f * x, 1.2f, kRate);
            const float y = tone.Bandpass(noise.Next()) * swell * level;
            const float pan = rightward ? x : 1.f - x;
            AddWrapped(sides[0], start + i, y * std::sqrt(1.f - pan));
            AddWrapped(sides[1], start + i, y * std::sqrt(pan));
        }
    }
    // A far-off horn, once a loop.
    const long horn = static_cast<long>(random.Range(0.2f, 0.8f) * frames);
    // Both tones start at the same frame and sound as one chord, each with its own oscillator and
    // filter state.
    for (float hz : {392.f, 494.f}) {
        Oscillator o;
        o.SetFrequency(hz, kRate);
        Biquad dull(BiquadType::Lowpass, 1200.f, 0.7f, kRate);
        const int n = FramesFor(0.35f);
        for (int i = 0; i < n; ++i) {
            // A 20 ms rise and a 50 ms fall keep the square wave from clicking at its ends.
            const float env = std::min(1.f, i / (0.02f * kRate)) * std::min(1.f, (n - i) / (0.05f * kRate));
            const float y = dull.Process(o.Square(0.35f)) * env * 0.04f;
            AddWrapped(sides[0], horn + i, y * 0.8f);
            AddWrapped(sides[1], horn + i, y * 0.5f);
        }
    }
    std::vector<float> out = Interleave(sides[0], sides[1]);
    NormalizePeak(out, 0.55f);
    return out;
}

std::vector<float> WindLoop(float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> sides[2];
    for (int c = 0; c < 2; ++c) {
        std::vector<float> gust = Noise(frames, 600u + c);
        StateVariableFilter band;
        StateVariableFilter whistle;
        // Gusts and the howl's pitch move in whole cycles per loop, so the seam cannot be heard.
        FilterLoop(gust, [&](float x, size_t i) {
            const float u = static_cast<float>(i) / static_cast<float>(frames);
            // Ranges from 0.1 to 1.0, so the wind never dies fully. It drives loudness and pitch
            // together: the band moves between 295 and 700 Hz, the whistle between 750 and 1200
            // Hz.
            const float strength = 0.55f + 0.3f * FastSine(u + 0.2f * c) + 0.15f * FastSine(3.f * u + 0.5f);
            if (i % 32 == 0) {
                band.Set(250.f + 450.f * strength, 0.9f, kRate);
                whistle.Set(700.f + 500.f * strength, 9.f, kRate);
            }
            // Strength scales each sample, while the filters follow it in steps of 32.
            return (band.Bandpass(x) + 0.08f * whistle.Bandpass(x)) * strength;
        });
        sides[c] = std::move(gust);
    }
    std::vector<float> out = Interleave(sides[0], sides[1]);
    NormalizePeak(out, 0.55f);
    return out;
}

// `seconds` must exceed 0.4, or the range for the spray's start times below is reversed.
std::vector<float> Splash(float seconds) {
    const int frames = FramesFor(seconds);
    std::vector<float> out(static_cast<size_t>(frames), 0.f);
    DspRandom random(0x5b1a5);
    WhiteNoise noise(700u);
    StateVariableFilter body;
    // The hit: a broad burst whose centre falls as the water closes in.
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The centre starts at 3200 Hz, is near 1556 Hz after 0.12 s and settles towards 600 Hz.
        if (i % 32 == 0) body.Set(600.f + 2600.f * std::exp(-t / 0.12f), 0.8f, kRate);
        const float env = std::min(1.f, t / 0.004f) * std::exp(-t / 0.18f);
        out[static_cast<size_t>(i)] += body.Bandpass(noise.Next()) * env * 1.2f;
    }
    // Bubbles: short rising chirps, the sound of air pockets closing.
    std::vector<float> ring(static_cast<size_t>(frames), 0.f);
    for (int b = 0; b < 24; ++b) {
        const int start = FramesFor(random.Range(0.02f, seconds * 0.6f));
        const float hz = random.Range(350.f, 1400.f);
        const int n = FramesFor(random.Range(0.02f, 0.05f));
        float phase = 0.f;
        const float level = random.Range(0.08f, 0.3f);
        for (int i = 0; i < n && start + i < frames; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            // The pitch climbs to 1.6 times its start. Adding up the phase step by step keeps the
            // wave continuous while the frequency moves.
            phase += hz * (1.f + 0.6f * x) / kRate;
            // The half-sine window brings each chirp in and out from zero, so it does not click.
            ring[static_cast<size_t>(start + i)] += FastSine(phase) * FastSine(0.5f * x) * level;
        }
    }
    // Spray falling back onto the surface.
    for (int d = 0; d < 40; ++d) {
        const int start = FramesFor(random.Range(0.25f, seconds - 0.15f));
        float amp = random.Range(0.03f, 0.12f), phase = 0.f;
        const float hz = random.Range(1500.f, 4500.f);
        const float coef = DecayCoefficient(0.01f, kRate);
        // Stops at the buffer's end or once inaudible, whichever comes first.
        for (int i = start; i < frames && amp > 1e-4f; ++i) {
            phase += hz / kRate;
            ring[static_cast<size_t>(i)] += FastSine(phase) * amp;
            amp *= coef;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] += ring[i];
    // Fading comes before normalizing, so the peak is measured on the samples that remain.
    FadeEdges(out, 0.0005f, 0.1f);
    NormalizePeak(out, 0.85f);
    return out;
}

}  // namespace ts
