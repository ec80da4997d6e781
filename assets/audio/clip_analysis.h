#pragma once
// Measurements that stand in for listening: levels, DC, spectrum balance, loop seams. The render
// tool prints them and the tests hold the sounds to them.

#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace ts {

struct Levels {
    float peak = 0.f;  // largest |sample|
    float rms = 0.f;
    float dc = 0.f;  // mean sample
};

// Over frames [first, first + count) of the clip (all channels); count < 0 runs to the end.
Levels MeasureLevels(const AudioClip& clip, int first = 0, int count = -1);
float Decibels(float amplitude);

struct Seam {
    float jump = 0.f;     // largest step between the last and the first frame, over channels
    float typical = 0.f;  // the 99.9th percentile step between neighbouring frames inside the clip
};
// How a looping clip joins its end to its start.
Seam MeasureSeam(const AudioClip& clip);

// Average power spectrum of the channels' sum: `size` / 2 bins of sample_rate / size Hz, from up
// to `windows` Hann windows spread over the clip.
std::vector<float> PowerSpectrum(const AudioClip& clip, int size = 2048, int windows = 64);
// Power-weighted mean frequency, Hz.
float SpectralCentroid(const AudioClip& clip);
// Share of the power between `low` and `high` Hz.
float BandShare(const AudioClip& clip, float low, float high);
// RMS of `windows` equal slices of the clip, for comparing the shapes of sounds in time.
std::vector<float> RmsEnvelope(const AudioClip& clip, int windows);

}  // namespace ts
