/*
 * Plays a single note of a track, turning one of five instrument kinds (subtractive synth, FM,
 * plucked string, drum sample, vinyl-like crackle) into samples added to stereo buffers. Start
 * prepares the state the track's instrument needs, Render then runs it buffer by buffer, and the
 * note ends itself when its envelope goes idle or its sample runs out. Start and the render path
 * both choose their branch from the track's instrument, so a track must keep the same kind while a
 * note sounds. Output is added to the buffers, so the caller must clear them first.
 */
#include "assets/audio/voice.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ts {

namespace {

// Also the size of the synth's mix buffer and the divisor for the rates of the filter envelope and
// glide. At 32000 Hz a block lasts 0.5 ms, giving 2000 updates a second.
constexpr int kControlFrames = 16;  // how often pitch and cutoff are recomputed
constexpr float kTwoPi = 6.28318530718f;

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 and 57 gives 220. Fractions are
// fine, which slides and vibrato rely on.
float Hz(float midi) {
    return 440.f * std::exp2((midi - 69.f) / 12.f);
}

float VelocityGain(float velocity) {
    // Velocity to the power 1.5, so soft notes drop faster than linearly: 0.5 gives about 0.35 and
    // 1 gives 1. Accents above 1 are allowed up to 1.5, a gain of about 1.84.
    const float v = std::clamp(velocity, 0.f, 1.5f);
    return v * std::sqrt(v);
}

// The oscillator, filter and envelope states are copied into locals around each per-sample loop:
// the compiler then keeps them in registers instead of reloading them after every store to the
// output buffers, which it must assume might alias them.
void AddWave(Wave wave, Oscillator& oscillator, float level, float width, float* out, int frames) {
    Oscillator osc = oscillator;
    switch (wave) {
        case Wave::Off:
            break;
        case Wave::Sine:
            for (int i = 0; i < frames; ++i) out[i] += level * osc.Sine();
            break;
        case Wave::Triangle:
            for (int i = 0; i < frames; ++i) out[i] += level * osc.Triangle();
            break;
        case Wave::Saw:
            for (int i = 0; i < frames; ++i) out[i] += level * osc.Saw();
            break;
        case Wave::Square:
            for (int i = 0; i < frames; ++i) out[i] += level * osc.Square(0.5f);
            break;
        case Wave::Pulse:
            for (int i = 0; i < frames; ++i) out[i] += level * osc.Square(width);
            break;
    }
    oscillator = osc;
}

}  // namespace

float SoftSaturate(float x) {
    // The curve below reaches exactly 1 at x = 3, since 3 * 36 / 108 = 1, so these limits join it
    // without a step. Past 3 the fraction would keep growing beyond 1.
    if (x > 3.f) return 1.f;
    if (x < -3.f) return -1.f;
    const float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);
}

void Voice::SetPan(float pan, float velocity) {
    // Constant-power pan: -1..1 becomes an angle of 0 to a quarter turn. The factor of root two
    // makes the centre unity gain on both sides, while a hard pan gives 1.41 on one side and about
    // 0 on the other.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;
    const float gain = VelocityGain(velocity);
    gain_left_ = std::cos(angle) * gain * 1.41421356f;
    gain_right_ = std::sin(angle) * gain * 1.41421356f;
}

void Voice::Start(const Track& track, const NoteEvent& note, int64_t gate, float sample_rate, float pan,
                  const std::vector<float>* sample, int64_t now) {
    // Read before active_ is set: the steps below keep pitch, noise, filter and oscillator state
    // when the voice is taken over while sounding, and reset them only for a silent one.
    const bool was_active = active_;
    active_ = true;
    rate_ = sample_rate;
    // At least one frame, because Render triggers the release only when it sees a positive gate
    // run out. A gate of 0 would leave the note held.
    gate_left_ = std::max<int64_t>(gate, 1);
    started_at_ = now;
    velocity_ = note.velocity;
    tone_ = note.tone;
    target_pitch_ = note.pitch;
    if (!was_active || !note.glide) pitch_ = note.pitch;
    held_seconds_ = 0.f;
    // Makes the first rendered frame recompute pitch and cutoff rather than finish the previous
    // note's control block.
    control_left_ = 0;
    SetPan(pan, note.velocity);
    if (!was_active) noise_.Seed(static_cast<uint32_t>(now * 2654435761u + 12345u));

    std::visit(
        [&](const auto& patch) {
            using P = std::decay_t<decltype(patch)>;
            if constexpr (std::is_same_v<P, SynthPatch>) {
                amp_.Setup(patch.amp, rate_);
                // This envelope is stepped once per control block, so it is set up at the block
                // rate. At the full sample rate it would run 16 times too slowly. The glide
                // coefficient below follows the same rule.
                filter_env_.Setup(patch.filter, rate_ / kControlFrames);
                amp_.NoteOn();
                filter_env_.NoteOn();
                glide_coef_ = DecayCoefficient(std::max(patch.glide, 0.001f), rate_ / kControlFrames);
                if (!was_active) {
                    filter_.Reset();
                    // The layers start at phases 0, 0.31 and 0.62, so equal waves do not all peak
                    // together on the first cycle.
                    for (size_t i = 0; i < osc_.size(); ++i) osc_[i].SetPhase(0.31f * static_cast<float>(i));
                }
            } else if constexpr (std::is_same_v<P, FmPatch>) {
                amp_.Setup(patch.amp, rate_);
                amp_.NoteOn();
                // Velocity 0.7 is neutral. With velocity_bite 0.5, a note at 1.0 gets 1.15 times
                // the modulation. The indexes are divided by two pi because phases here are
                // counted in cycles, not radians.
                const float bite = 1.f + patch.velocity_bite * (note.velocity - 0.7f);
                fm_index_ = patch.index * bite / kTwoPi;
                fm_sustain_ = patch.sustain_index / kTwoPi;
                fm_index_coef_ = DecayCoefficient(patch.index_decay, rate_);
                fm_tine_level_ = patch.tine_index * bite / kTwoPi;
                fm_tine_coef_ = DecayCoefficient(patch.tine_decay, rate_);
            } else if constexpr (std::is_same_v<P, PluckPatch>) {
                amp_.Setup(patch.amp, rate_);
                amp_.NoteOn();
                Excite(patch);
            } else if constexpr (std::is_same_v<P, DrumHit>) {
                // Only the pointer is kept, so the sample must outlive the note. It must be
                // non-null and not empty, since RenderDrum reads it without checking.
                sample_ = sample;
                sample_pos_ = 0.0;
                // Note 60 plays the sample at its own speed, 72 at double and 48 at half.
                sample_step_ = std::exp2((note.pitch - 60.f) / 12.f);
                choke_gain_ = 1.f;
                choke_step_ = 0.f;
            } else if constexpr (std::is_same_v<P, CracklePatch>) {
                amp_.Setup(patch.amp, rate_);
                amp_.NoteOn();
                hiss_tone_.Set(patch.tone, rate_);
            }
        },
        track.instrument);
}

// Pan and gain stay as Start set them; only pitch, tone, gate and, where needed, the envelopes
// change.
void Voice::Continue(const Track& track, const NoteEvent& note, int64_t gate, int64_t now) {
    gate_left_ = std::max<int64_t>(gate, 1);
    target_pitch_ = note.pitch;
    if (!note.glide) pitch_ = note.pitch;
    velocity_ = note.velocity;
    tone_ = note.tone;
    control_left_ = 0;
    // A legato note keeps the envelope going but brings a released one back up.
    if (amp_.releasing()) amp_.NoteOn();
    // The filter envelope restarts for a separate note but runs on through a slide, so a slide has
    // no new filter sweep. Only the synth reads this envelope.
    if (std::holds_alternative<SynthPatch>(track.instrument) && !note.glide) filter_env_.NoteOn();
    started_at_ = now;
}

// Sets a linear fade of 6 ms, 192 frames at 32000 Hz, which RenderDrum carries out. A second call
// does not restart the fade, as the gain carries on from where it stands.
void Voice::Choke() {
    if (!active_) return;
    choke_step_ = 1.f / (0.006f * rate_);
}

// Only starts the release stages. The voice stays active until a render method finds the amplitude
// envelope idle; a drum ignores this and plays its sample out.
void Voice::Release() {
    amp_.NoteOff();
    filter_env_.NoteOff();
}

void Voice::Render(const Track& track, float* left, float* right, int frames) {
    if (!active_) return;
    // When the gate ends inside this buffer, the run is split so the release starts on the exact
    // frame. With 100 frames of gate left and a buffer of 256, 100 are played held and 156
    // released.
    if (gate_left_ > 0 && gate_left_ < frames) {
        const int held = static_cast<int>(gate_left_);
        RenderRun(track, left, right, held);
        gate_left_ = 0;
        Release();
        // The held part may already have ended the voice, for example when a drum sample ran out.
        if (active_) RenderRun(track, left + held, right + held, frames - held);
        return;
    }
    RenderRun(track, left, right, frames);
    // Here a positive gate is at least `frames`, so it can reach 0 but not pass it. The release is
    // then heard from the next buffer's first frame.
    if (gate_left_ > 0) {
        gate_left_ -= frames;
        if (gate_left_ <= 0) {
            gate_left_ = 0;
            Release();
        }
    }
}

void Voice::RenderRun(const Track& track, float* left, float* right, int frames) {
    std::visit(
        [&](const auto& patch) {
            using P = std::decay_t<decltype(patch)>;
            // Each kind of instrument needs a branch both here and in Start. The last branch takes
            // what remains, while Start has no such fallback and would skip the setup of a kind it
            // does not name.
            if constexpr (std::is_same_v<P, SynthPatch>)
                RenderSynth(patch, left, right, frames);
            else if constexpr (std::is_same_v<P, FmPatch>)
                RenderFm(patch, left, right, frames);
            else if constexpr (std::is_same_v<P, PluckPatch>)
                RenderPluck(left, right, frames);
            else if constexpr (std::is_same_v<P, DrumHit>)
                RenderDrum(left, right, frames);
            else
                RenderCrackle(patch, left, right, frames);
        },
        track.instrument);
}

void Voice::RenderSynth(const SynthPatch& patch, float* left, float* right, int frames) {
    float mix[kControlFrames];
    int done = 0;
    while (done < frames && active_) {
        if (control_left_ <= 0) {
            // Pitch (slide, vibrato) and cutoff (envelope, key tracking), every kControlFrames samples
            // however the caller slices its buffers.
            control_left_ = kControlFrames;
            const float step = static_cast<float>(kControlFrames) / rate_;
            // Each block keeps a fixed share of the remaining distance: with a coefficient of 0.9,
            // a slide of 12 semitones has 10.8 left after one block and 9.72 after two.
            pitch_ = target_pitch_ + (pitch_ - target_pitch_) * glide_coef_;
            float pitch = pitch_;
            if (patch.vibrato > 0.f) {
                held_seconds_ += step;
                lfo_phase_ += patch.vibrato_rate * step;
                if (lfo_phase_ >= 1.f) lfo_phase_ -= 1.f;
                // Vibrato waits for its delay, then fades in over a third of a second. With a
                // delay of 0.2 s it is at half depth near 0.37 s and full near 0.53 s.
                const float depth = std::clamp((held_seconds_ - patch.vibrato_delay) * 3.f, 0.f, 1.f);
                pitch += patch.vibrato * depth * FastSine(lfo_phase_);
            }
            const float hz = Hz(pitch);
            for (size_t i = 0; i < osc_.size(); ++i) {
                const OscLayer& layer = patch.layers[i];
                if (layer.wave != Wave::Off)
                    osc_[i].SetFrequency(hz * std::exp2((layer.semitones + layer.cents * 0.01f) / 12.f),
                                         rate_);
            }
            const float env = filter_env_.Next();
            // Key tracking and the envelope both work in octaves. key_track 1 makes the cutoff
            // follow the note exactly, with note 60 neutral; filter_env 3 at an envelope value of
            // 1 multiplies the cutoff by 8.
            const float cutoff = patch.cutoff * tone_ * std::exp2(patch.key_track * (pitch - 60.f) / 12.f) *
                                 std::exp2(patch.filter_env * env);
            filter_.Set(cutoff, patch.resonance, rate_);
        }
        // Stops at the next control update or the buffer's end, so n never exceeds the mix buffer.
        // With 5 samples left in the block, 40 frames are rendered as 5, 16, 16 and 3.
        const int n = std::min(control_left_, frames - done);
        std::fill(mix, mix + n, 0.f);
        for (size_t i = 0; i < osc_.size(); ++i)
            AddWave(patch.layers[i].wave, osc_[i], patch.layers[i].level, patch.pulse_width, mix, n);
        if (patch.noise > 0.f)
            for (int i = 0; i < n; ++i) mix[i] += patch.noise * noise_.Next();
        const float drive = 1.f + 6.f * patch.drive;
        // Chosen so that an input of 0.5 comes out at 0.5 whatever the drive. Drive 0.5 gives a
        // factor of 4, SoftSaturate(2) is about 0.984, and the makeup is about 0.508.
        const float makeup = patch.drive > 0.f ? 1.f / SoftSaturate(drive * 0.5f) * 0.5f : 1.f;
        StateVariableFilter filter = filter_;
        Adsr amp = amp_;
        const float gl = gain_left_, gr = gain_right_;
        float* l = left + done;
        float* r = right + done;
        if (patch.drive > 0.f) {
            for (int i = 0; i < n; ++i) {
                // The envelope is applied after saturation, so the distortion does not thin out as
                // the note fades.
                const float y = SoftSaturate(filter.Lowpass(mix[i]) * drive) * makeup * amp.Next();
                l[i] += y * gl;
                r[i] += y * gr;
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const float y = filter.Lowpass(mix[i]) * amp.Next();
                l[i] += y * gl;
                r[i] += y * gr;
            }
        }
        filter_ = filter;
        amp_ = amp;
        control_left_ -= n;
        done += n;
        if (amp_.idle()) active_ = false;
    }
}

void Voice::RenderFm(const FmPatch& patch, float* left, float* right, int frames) {
    int done = 0;
    while (done < frames && active_) {
        if (control_left_ <= 0) {
            control_left_ = kControlFrames;
            const float step = static_cast<float>(kControlFrames) / rate_;
            float hz = Hz(pitch_);
            fm_tremolo_ = 1.f;
            if (patch.wobble > 0.f) {
                // A slow drift with a cycle of about 2.7 seconds; wobble is its depth in cents.
                drift_phase_ += 0.37f * step;
                if (drift_phase_ >= 1.f) drift_phase_ -= 1.f;
                hz *= std::exp2(patch.wobble * 0.01f * FastSine(drift_phase_) / 12.f);
            }
            if (patch.tremolo > 0.f) {
                lfo_phase_ += patch.tremolo_rate * step;
                if (lfo_phase_ >= 1.f) lfo_phase_ -= 1.f;
                // Tremolo only lowers the level: a depth of 0.3 swings the gain between 0.7 and 1.
                fm_tremolo_ = 1.f - patch.tremolo * 0.5f * (1.f + FastSine(lfo_phase_));
            }
            fm_step_ = hz / rate_;
        }
        const int n = std::min(control_left_, frames - done);
        const float carrier_step = fm_step_;
        const float mod_step = carrier_step * patch.ratio;
        const float tine_step = carrier_step * patch.tine_ratio;
        const float gl = gain_left_ * fm_tremolo_, gr = gain_right_ * fm_tremolo_;
        float carrier = fm_carrier_, modulator = fm_mod_, tine = fm_tine_;
        float index = fm_index_, tine_level = fm_tine_level_;
        const float sustain = fm_sustain_, index_coef = fm_index_coef_, tine_coef = fm_tine_coef_;
        Adsr amp = amp_;
        float* l = left + done;
        float* r = right + done;
        // The tine is skipped once it has faded below hearing. Its level is then stored as 0, so
        // it stays off until Start sets it again.
        const bool bite = tine_level > 1e-5f;
        for (int i = 0; i < n; ++i) {
            float mod = FastSine(modulator) * index;
            if (bite) {
                mod += FastSine(tine) * tine_level;
                tine_level *= tine_coef;
                tine += tine_step;
                // A high ratio can advance the phase by more than one cycle per sample, so the
                // whole part is removed: 2.3 becomes 0.3. The carrier needs just one subtraction
                // while its frequency is below the sample rate.
                if (tine >= 1.f) tine -= static_cast<float>(static_cast<int>(tine));
            }
            const float y = FastSine(carrier + mod) * amp.Next();
            carrier += carrier_step;
            modulator += mod_step;
            if (carrier >= 1.f) carrier -= 1.f;
            if (modulator >= 1.f) modulator -= static_cast<float>(static_cast<int>(modulator));
            // The index settles on the sustain value rather than zero: from 0.5 toward 0.1 with a
            // coefficient of 0.5 it goes to 0.3, then 0.2.
            index = sustain + (index - sustain) * index_coef;
            l[i] += y * gl;
            r[i] += y * gr;
        }
        fm_carrier_ = carrier, fm_mod_ = modulator, fm_tine_ = tine;
        fm_index_ = index, fm_tine_level_ = bite ? tine_level : 0.f;
        amp_ = amp;
        control_left_ -= n;
        done += n;
        if (amp_.idle()) active_ = false;
    }
}

// Fills a delay line one period long with noise for RenderPluck to circulate. Needs pitch_ and
// rate_ set first; the 20 Hz floor limits how long the line can get.
void Voice::Excite(const PluckPatch& patch) {
    const float hz = std::max(Hz(pitch_), 20.f);
    const float period = rate_ / hz;
    string_length_ = std::max(2, static_cast<int>(period - 0.5f));
    // The averaging filter delays by half a sample; the all-pass makes up the remaining fraction.
    const float fraction = std::clamp(period - 0.5f - static_cast<float>(string_length_), 0.05f, 0.95f);
    // At 440 Hz and 32000 Hz the period is 72.73 samples: 72 in the line, 0.5 in the averaging and
    // 0.23 here, giving a coefficient of about 0.63. The clamp above keeps it below 1, where the
    // filter would stop settling.
    allpass_coef_ = (1.f - fraction) / (1.f + fraction);
    allpass_in_ = allpass_out_ = last_ = 0.f;
    // Applied once per trip round the string, so after `decay` seconds it adds up to a factor of
    // 0.001, or -60 dB. The averaging makes high partials die sooner.
    string_gain_ = std::pow(10.f, -3.f / (std::max(patch.decay, 0.05f) * hz));
    if (string_.size() < static_cast<size_t>(string_length_ + 1))
        string_.resize(static_cast<size_t>(string_length_ + 1));
    OnePole soften;
    soften.SetCoefficient(0.08f + 0.9f * std::clamp(patch.brightness, 0.f, 1.f));
    float mean = 0.f;
    for (int i = 0; i < string_length_; ++i) {
        string_[static_cast<size_t>(i)] = soften.Lowpass(noise_.Next());
        mean += string_[static_cast<size_t>(i)];
    }
    // The averaging and the all-pass both pass a constant offset unchanged, so it would linger in
    // the string; remove it before the first trip.
    mean /= static_cast<float>(string_length_);
    for (int i = 0; i < string_length_; ++i) string_[static_cast<size_t>(i)] -= mean;
    string_pos_ = 0;
}

// Karplus-Strong: each sample is played, then averaged with the one before, tuned by the all-pass,
// damped and written back for the next trip. The line must have been filled by Excite.
void Voice::RenderPluck(float* left, float* right, int frames) {
    float* s = string_.data();
    for (int i = 0; i < frames; ++i) {
        const float x = s[string_pos_];
        const float averaged = 0.5f * (x + last_);
        last_ = x;
        const float tuned = allpass_coef_ * averaged + allpass_in_ - allpass_coef_ * allpass_out_;
        allpass_in_ = averaged;
        allpass_out_ = tuned;
        s[string_pos_] = tuned * string_gain_;
        if (++string_pos_ >= string_length_) string_pos_ = 0;
        const float a = amp_.Next();
        left[i] += x * a * gain_left_;
        right[i] += x * a * gain_right_;
    }
    if (amp_.idle()) active_ = false;
}

void Voice::RenderDrum(float* left, float* right, int frames) {
    const std::vector<float>& hit = *sample_;
    // Stops at the last sample because interpolation also reads index + 1. Position 2.25 mixes
    // 0.75 of sample 2 with 0.25 of sample 3.
    const double end = static_cast<double>(hit.size() - 1);
    for (int i = 0; i < frames; ++i) {
        if (sample_pos_ >= end || choke_gain_ <= 0.f) {
            active_ = false;
            return;
        }
        const size_t index = static_cast<size_t>(sample_pos_);
        const float frac = static_cast<float>(sample_pos_ - static_cast<double>(index));
        float y = hit[index] + (hit[index + 1] - hit[index]) * frac;
        if (choke_step_ > 0.f) {
            y *= choke_gain_;
            choke_gain_ -= choke_step_;
        }
        left[i] += y * gain_left_;
        right[i] += y * gain_right_;
        sample_pos_ += sample_step_;
    }
}

void Voice::RenderCrackle(const CracklePatch& patch, float* left, float* right, int frames) {
    // Average pops per second turned into a chance per frame: 8 pops at 32000 Hz is 0.00025.
    // Cubing the random size favours small ones: a draw of 0.5 gives 0.125.
    const float chance = patch.pops / rate_;
    for (int i = 0; i < frames; ++i) {
        const float a = amp_.Next();
        const float hiss = hiss_tone_.Lowpass(noise_.Next()) * patch.hiss;
        if (0.5f * (noise_.Next() + 1.f) < chance) {
            // Mostly faint ticks, now and then a real pop, each on its own side.
            const float size =
                std::pow(0.5f * (noise_.Next() + 1.f), 3.f) * (noise_.Next() > 0.f ? 1.f : -1.f);
            if (noise_.Next() > 0.f)
                pop_left_ += size;
            else
                pop_right_ += size;
        }
        // Pops are added before they decay, so a new one sounds at full size on its first frame.
        // The hiss is shared by both sides, slightly quieter on the right.
        left[i] += (hiss + pop_left_) * a * gain_left_;
        right[i] += (hiss * 0.9f + pop_right_) * a * gain_right_;
        // Each pop dies within a few samples: a tick, not a thump.
        pop_left_ *= 0.55f;
        pop_right_ *= 0.55f;
    }
    if (amp_.idle()) active_ = false;
}

}  // namespace ts
