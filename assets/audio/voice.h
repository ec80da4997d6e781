#pragma once
// One sounding note of a track: plays the track's instrument and adds itself into the track's
// stereo buffers. Oscillator phases run freely across notes, so a voice taken over by a new note
// changes pitch without a click.

#include <array>
#include <cstdint>
#include <vector>

#include "assets/audio/dsp_random.h"
#include "assets/audio/envelope.h"
#include "assets/audio/oscillator.h"
#include "assets/audio/song.h"
#include "assets/audio/state_variable_filter.h"

namespace ts {

class Voice {
  public:
    // Starts `note`, held for `gate` frames. `sample` is the drum track's hit.
    void Start(const Track& track, const NoteEvent& note, int64_t gate, float sample_rate, float pan,
               const std::vector<float>* sample, int64_t now);
    // A mono track's next note while this one still sounds: no new attack, the pitch moves
    // (sliding when the note asks for it).
    void Continue(const Track& track, const NoteEvent& note, int64_t gate, int64_t now);
    // Fades out within a few milliseconds (an open hat cut by a closed one).
    void Choke();
    // Adds `frames` frames into the buffers.
    void Render(const Track& track, float* left, float* right, int frames);

    bool active() const { return active_; }
    bool held() const { return active_ && gate_left_ > 0; }
    int64_t startedAt() const { return started_at_; }

  private:
    void RenderRun(const Track& track, float* left, float* right, int frames);
    void RenderSynth(const SynthPatch& patch, float* left, float* right, int frames);
    void RenderFm(const FmPatch& patch, float* left, float* right, int frames);
    void RenderPluck(float* left, float* right, int frames);
    void RenderDrum(float* left, float* right, int frames);
    void RenderCrackle(const CracklePatch& patch, float* left, float* right, int frames);
    void Release();
    void SetPan(float pan, float velocity);
    void Excite(const PluckPatch& patch);

    bool active_ = false;
    float rate_ = 32000.f;
    int64_t gate_left_ = 0;
    int64_t started_at_ = 0;
    float gain_left_ = 0.f, gain_right_ = 0.f;
    float velocity_ = 0.f;
    float pitch_ = 60.f;  // sounding, moves toward target_pitch_ while sliding
    float target_pitch_ = 60.f;
    float glide_coef_ = 0.f;
    float tone_ = 1.f;
    float held_seconds_ = 0.f;  // since the last attack: vibrato waits
    Adsr amp_;
    Adsr filter_env_;       // runs once per control block
    int control_left_ = 0;  // samples until pitch and cutoff are recomputed
    WhiteNoise noise_;

    std::array<Oscillator, 3> osc_;
    StateVariableFilter filter_;
    float lfo_phase_ = 0.f;
    float drift_phase_ = 0.f;

    float fm_carrier_ = 0.f, fm_mod_ = 0.f, fm_tine_ = 0.f;
    float fm_index_ = 0.f, fm_index_coef_ = 0.f, fm_sustain_ = 0.f;
    float fm_tine_level_ = 0.f, fm_tine_coef_ = 0.f;
    float fm_step_ = 0.f, fm_tremolo_ = 1.f;

    std::vector<float> string_;
    int string_length_ = 0;
    int string_pos_ = 0;
    float string_gain_ = 0.f;
    float allpass_coef_ = 0.f, allpass_in_ = 0.f, allpass_out_ = 0.f, last_ = 0.f;

    const std::vector<float>* sample_ = nullptr;
    double sample_pos_ = 0.0;
    double sample_step_ = 1.0;
    float choke_gain_ = 1.f;
    float choke_step_ = 0.f;

    OnePole hiss_tone_;
    float pop_left_ = 0.f, pop_right_ = 0.f;
};

// Gentle saturation: linear near zero, approaching ±1.
float SoftSaturate(float x);

}  // namespace ts
