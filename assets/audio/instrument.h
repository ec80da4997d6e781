#pragma once
// How a track makes its sound. Each kind is a recipe a voice follows; the numbers are the knobs a
// sound designer would turn.

#include <array>
#include <variant>

#include "assets/audio/drum_kit.h"
#include "assets/audio/envelope.h"

namespace ts {

enum class Wave { Off, Sine, Triangle, Saw, Square, Pulse };

struct OscLayer {
    Wave wave = Wave::Off;
    float level = 1.f;
    float semitones = 0.f;
    float cents = 0.f;
};

// Oscillators into a resonant lowpass: basses, pads, leads, plucks, noise sweeps.
struct SynthPatch {
    std::array<OscLayer, 3> layers{OscLayer{Wave::Saw}};
    float pulse_width = 0.3f;  // for Wave::Pulse
    float noise = 0.f;
    float cutoff = 2500.f;   // Hz at middle C with the note's tone at 1
    float resonance = 0.8f;  // filter Q
    float filter_env = 0.f;  // octaves the cutoff rises at the filter envelope's peak
    float key_track = 0.5f;  // 1: the cutoff follows the pitch fully
    AdsrShape amp{0.005f, 0.3f, 0.8f, 0.2f};
    AdsrShape filter{0.002f, 0.3f, 0.f, 0.3f};
    float drive = 0.f;           // saturation after the filter, 0..1
    float glide = 0.06f;         // seconds a slide takes (mono tracks, glide notes)
    float vibrato = 0.f;         // semitones
    float vibrato_rate = 5.f;    // Hz
    float vibrato_delay = 0.3f;  // seconds before a held note starts to sing
};

// Two-operator FM with an optional second modulator for a metallic strike: electric pianos,
// bells, mallets, plucked FM basses.
struct FmPatch {
    float ratio = 1.f;         // modulator frequency over carrier frequency
    float index = 1.5f;        // modulation depth at the strike, radians
    float index_decay = 0.8f;  // seconds for the depth to fall to its sustain
    float sustain_index = 0.2f;
    float tine_ratio = 0.f;  // 0: no second modulator
    float tine_index = 0.f;
    float tine_decay = 0.03f;
    float velocity_bite = 0.6f;  // how much a harder strike brightens
    AdsrShape amp{0.002f, 2.5f, 0.f, 0.35f};
    float tremolo = 0.f;       // 0..1
    float tremolo_rate = 4.f;  // Hz
    float wobble = 0.f;        // cents of slow drift, a worn tape's wow
};

// A plucked string (Karplus-Strong): guitars and harps.
struct PluckPatch {
    float decay = 1.5f;                       // seconds to fall by 60 dB while held
    float brightness = 0.6f;                  // 0 a soft thumb .. 1 a hard pick
    AdsrShape amp{0.001f, 0.1f, 1.f, 0.06f};  // release is the hand damping the string
};

// A record's surface: hiss and random pops, held for as long as the note lasts.
struct CracklePatch {
    float hiss = 0.25f;
    float pops = 12.f;  // per second
    float tone = 3500.f;
    AdsrShape amp{0.8f, 0.1f, 1.f, 1.5f};
};

using Instrument = std::variant<SynthPatch, FmPatch, PluckPatch, DrumHit, CracklePatch>;

}  // namespace ts
