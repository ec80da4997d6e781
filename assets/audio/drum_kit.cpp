/*
 * Synthesises one drum hit from a DrumHit recipe into a mono buffer. RenderDrum sizes the buffer
 * for the kind, lets one voice function fill it sample by sample, then applies saturation,
 * normalisation and a closing fade, in that order. Noise is seeded from the recipe, so equal
 * recipes at the same rate give equal samples. Where an envelope is written exp(-t * 4.6 / decay),
 * `decay` is the time to fall to 1%, since exp(-4.6) is about 0.01.
 */
#include "assets/audio/drum_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/audio/biquad.h"
#include "assets/audio/dsp_random.h"
#include "assets/audio/envelope.h"
#include "assets/audio/oscillator.h"

namespace ts {

namespace {


// Zero or a negative value counts as unset and selects the kind's own default.
float Or(float value, float fallback) {
    return value > 0.f ? value : fallback;
}

std::vector<float> Frames(float seconds, float rate) {
    return std::vector<float>(static_cast<size_t>(std::max(seconds, 0.01f) * rate), 0.f);
}

// The six detuned square waves of a classic drum machine's cymbals: inharmonic, hence metallic.
float MetalBank(std::array<Oscillator, 6>& bank) {
    float sum = 0.f;
    for (Oscillator& o : bank) sum += o.Square();
    return sum * (1.f / 6.f);
}

// One factor scales all six, which moves the pitch but keeps the ratios that make the sound
// metallic. Staggered phases keep the squares from all starting together.
void TuneMetal(std::array<Oscillator, 6>& bank, float scale, float rate) {
    constexpr std::array<float, 6> kHz = {205.3f, 304.4f, 369.6f, 522.7f, 540.f, 800.f};
    for (int i = 0; i < 6; ++i) {
        bank[i].SetFrequency(kHz[i] * scale, rate);
        bank[i].SetPhase(0.13f * static_cast<float>(i));
    }
}

// A sine that drops quickly to its resting pitch, plus a few milliseconds of high-passed noise for
// the click. At the default punch of 0.5 the sweep starts at five times the resting pitch: 250 Hz
// falling towards 50, and about 124 Hz after 35 ms.
void Kick(const DrumHit& s, float rate, std::vector<float>& out) {
    const float rest = Or(s.pitch, 50.f);
    const float sweep = rest * (2.5f + 5.f * s.punch);
    const float decay = Or(s.decay, 0.45f);
    WhiteNoise noise(s.seed);
    Biquad click(BiquadType::Highpass, 1500.f + 3000.f * s.tone, 0.7f, rate);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = rest + (sweep - rest) * std::exp(-t / 0.035f);
        // Phase is accumulated because the frequency changes each sample; multiplying the current
        // frequency by t would give the wrong pitch during the sweep. One subtraction is enough to
        // wrap while hz stays below the sample rate.
        phase += hz / rate;
        if (phase >= 1.f) phase -= 1.f;
        // A hold then a fall keeps the low boom in the body instead of just the click.
        const float body = std::exp(-std::max(0.f, t - 0.02f) * 4.6f / decay) * std::min(1.f, t * 2000.f);
        const float snap = click.Process(noise.Next()) * std::exp(-t / 0.004f) * (0.08f + 0.25f * s.punch);
        out[i] = FastSine(phase) * body + snap;
    }
}

// Two shell sines a fixed ratio apart sit under filtered noise for the wires. `decay` shapes only
// the noise; the shell has its own 45 ms time constant. Punch trades one for the other: 0.5 gives
// 0.55 shell and 0.45 rattle.
void Snare(const DrumHit& s, float rate, std::vector<float>& out) {
    const float shell = Or(s.pitch, 185.f);
    const float decay = Or(s.decay, 0.2f);
    WhiteNoise noise(s.seed);
    Biquad high(BiquadType::Highpass, 900.f + 1500.f * s.tone, 0.7f, rate);
    Biquad presence(BiquadType::Peak, 4000.f + 3000.f * s.tone, 0.8f, rate, 5.f);
    float p1 = 0.f, p2 = 0.f;
    const float shell_share = 0.3f + 0.5f * s.punch;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The shell starts 30% sharp and settles with a 10 ms time constant.
        const float drop = 1.f + 0.3f * std::exp(-t / 0.01f);
        p1 += shell * drop / rate;
        p2 += shell * 1.62f * drop / rate;
        const float body = (FastSine(p1) + 0.6f * FastSine(p2)) * std::exp(-t / 0.045f);
        const float rattle = presence.Process(high.Process(noise.Next())) * std::exp(-t * 4.6f / decay);
        out[i] = (shell_share * body + (1.f - shell_share) * rattle) * std::min(1.f, t * 4000.f);
    }
}

void Clap(const DrumHit& s, float rate, std::vector<float>& out) {
    const float decay = Or(s.decay, 0.22f);
    WhiteNoise noise(s.seed);
    Biquad band(BiquadType::Bandpass, 1000.f + 1200.f * s.tone, 1.2f, rate);
    Biquad high(BiquadType::Highpass, 500.f, 0.7f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Several hands a few milliseconds apart, then the room.
        float env = 0.f;
        // The loudest burst wins rather than the sum, so overlaps do not build up. By 11 ms the
        // first has fallen to about 0.11, and the jump back to 1 is heard as another hand.
        for (float start : {0.f, 0.011f, 0.021f})
            if (t >= start) env = std::max(env, std::exp(-(t - start) / 0.005f));
        if (t >= 0.03f) env = std::max(env, 0.8f * std::exp(-(t - 0.03f) * 4.6f / decay));
        out[i] = high.Process(band.Process(noise.Next())) * env;
    }
}

// Closed and open hats share this voice and differ only in `default_decay`. Here `pitch` is a
// multiplier on the metal bank, not a frequency, so unset means 1.
void Hat(const DrumHit& s, float rate, std::vector<float>& out, float default_decay) {
    const float decay = Or(s.decay, default_decay);
    std::array<Oscillator, 6> bank;
    TuneMetal(bank, Or(s.pitch, 1.f), rate);
    WhiteNoise noise(s.seed);
    // Capped at 0.42 of the sample rate to keep the band below Nyquist: at 16 kHz the limit is
    // 6720 Hz, under the 7500 asked for by the darkest tone.
    const float centre = std::min(0.42f * rate, 7500.f + 4000.f * s.tone);
    Biquad band(BiquadType::Bandpass, centre, 1.1f, rate);
    Biquad high(BiquadType::Highpass, 6000.f + 1500.f * s.tone, 0.7f, rate);
    const float coef = DecayCoefficient(decay, rate);
    float env = 1.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float metal = MetalBank(bank) + 0.35f * noise.Next();
        out[i] = high.Process(band.Process(metal)) * env;
        env *= coef;
    }
}

void Shaker(const DrumHit& s, float rate, std::vector<float>& out) {
    const float decay = Or(s.decay, 0.07f);
    WhiteNoise noise(s.seed);
    Biquad band(BiquadType::Bandpass, std::min(0.42f * rate, 6500.f + 3000.f * s.tone), 1.4f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A 12 ms linear rise gives the soft swish of the grains, and the fall is timed from the
        // end of that rise.
        const float env = std::min(1.f, t / 0.012f) * std::exp(-std::max(0.f, t - 0.012f) * 4.6f / decay);
        out[i] = band.Process(noise.Next()) * env;
    }
}

// Ignores `decay` and `tone`: the time constants of 12 ms for the pitched part and 3 ms for the
// noise are fixed, which is why DefaultLength can return a constant 60 ms.
void Rim(const DrumHit& s, float rate, std::vector<float>& out) {
    const float hz = Or(s.pitch, 1650.f);
    WhiteNoise noise(s.seed);
    Biquad band(BiquadType::Bandpass, 3200.f, 2.f, rate);
    float p1 = 0.f, p2 = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        p1 += hz / rate;
        p2 += hz * 0.29f / rate;
        const float tone = (FastSine(p1) + 0.7f * FastSine(p2)) * std::exp(-t / 0.012f);
        out[i] = tone + band.Process(noise.Next()) * std::exp(-t / 0.003f);
    }
}

void Tom(const DrumHit& s, float rate, std::vector<float>& out) {
    const float hz = Or(s.pitch, 120.f);
    const float decay = Or(s.decay, 0.4f);
    WhiteNoise noise(s.seed);
    Biquad band(BiquadType::Bandpass, hz * 4.f, 1.f, rate);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Starts at one and a half times the pitch and glides down with a 50 ms time constant, so
        // the default 120 Hz tom begins at 180 Hz.
        phase += hz * (1.f + 0.5f * std::exp(-t / 0.05f)) / rate;
        const float env = std::exp(-t * 4.6f / decay) * std::min(1.f, t * 3000.f);
        out[i] = (FastSine(phase) + 0.25f * band.Process(noise.Next()) * std::exp(-t / 0.02f)) * env;
    }
}

void Crash(const DrumHit& s, float rate, std::vector<float>& out) {
    const float decay = Or(s.decay, 1.8f);
    std::array<Oscillator, 6> bank;
    // As in Hat, `pitch` is a multiplier; the extra factor places the crash's partials above those
    // of a hat with the same setting.
    TuneMetal(bank, Or(s.pitch, 1.f) * 2.37f, rate);
    WhiteNoise noise(s.seed);
    Biquad high(BiquadType::Highpass, 3500.f + 2000.f * s.tone, 0.6f, rate);
    Biquad air(BiquadType::HighShelf, 9000.f, 0.7f, rate, 3.f * s.tone);
    const float coef = DecayCoefficient(decay, rate);
    float env = 1.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float wash = 0.55f * noise.Next() + 0.6f * MetalBank(bank);
        // Starts the hit at 2.5 times the wash level and settles within some tens of milliseconds,
        // while the short ramp below avoids a step at the first sample.
        const float attack = 1.f + 1.5f * std::exp(-t / 0.015f);
        out[i] = air.Process(high.Process(wash)) * env * attack * std::min(1.f, t * 2000.f);
        env *= coef;
    }
}

// Buffer length in seconds, a little longer than the decay so the tail falls below 1% before it is
// cut. The fallbacks repeat those in the voices, so change both together: a longer default in Kick
// alone would be cut short here. An unset kick gets 0.45 * 1.1 + 0.05, or 0.545 s.
float DefaultLength(const DrumHit& s) {
    switch (s.kind) {
        case DrumKind::Kick:
            return Or(s.decay, 0.45f) * 1.1f + 0.05f;
        case DrumKind::Snare:
            return Or(s.decay, 0.2f) * 1.2f + 0.03f;
        case DrumKind::Clap:
            return Or(s.decay, 0.22f) * 1.2f + 0.05f;
        case DrumKind::ClosedHat:
            return Or(s.decay, 0.045f) * 1.3f;
        case DrumKind::OpenHat:
            return Or(s.decay, 0.35f) * 1.3f;
        case DrumKind::Shaker:
            return Or(s.decay, 0.07f) * 1.3f + 0.012f;
        case DrumKind::Rim:
            return 0.06f;
        case DrumKind::Tom:
            return Or(s.decay, 0.4f) * 1.15f;
        case DrumKind::Crash:
            return Or(s.decay, 1.8f) * 1.1f;
    }
    return 0.5f;
}

}  // namespace

std::vector<float> RenderDrum(const DrumHit& recipe, float sample_rate) {
    std::vector<float> out = Frames(DefaultLength(recipe), sample_rate);
    switch (recipe.kind) {
        case DrumKind::Kick:
            Kick(recipe, sample_rate, out);
            break;
        case DrumKind::Snare:
            Snare(recipe, sample_rate, out);
            break;
        case DrumKind::Clap:
            Clap(recipe, sample_rate, out);
            break;
        case DrumKind::ClosedHat:
            Hat(recipe, sample_rate, out, 0.045f);
            break;
        case DrumKind::OpenHat:
            Hat(recipe, sample_rate, out, 0.35f);
            break;
        case DrumKind::Shaker:
            Shaker(recipe, sample_rate, out);
            break;
        case DrumKind::Rim:
            Rim(recipe, sample_rate, out);
            break;
        case DrumKind::Tom:
            Tom(recipe, sample_rate, out);
            break;
        case DrumKind::Crash:
            Crash(recipe, sample_rate, out);
            break;
    }
    if (recipe.drive > 0.f) {
        // Drive has to come before normalising, because tanh depends on level. At full drive k is
        // 5, so 0.5 becomes about 0.99 while quiet tails gain relatively more, which thickens the
        // hit.
        const float k = 1.f + 4.f * recipe.drive;
        for (float& x : out) x = std::tanh(x * k);
    }
    float peak = 0.f;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    // A silent buffer is left alone rather than divided by zero.
    if (peak > 0.f)
        for (float& x : out) x /= peak;
    // A short fade so a hit cut at its buffer's end never clicks.
    const size_t fade = std::min<size_t>(out.size(), static_cast<size_t>(0.004f * sample_rate));
    // Runs backwards from the last sample, which is multiplied by 0; at 48 kHz the ramp covers
    // about 192 samples.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

}  // namespace ts
