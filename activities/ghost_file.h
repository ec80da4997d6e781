#pragma once
// The best run's ghost on disk: one file per track and car, "Ghosts/<track>_<car>.ghost" in the save
// folder, beside Livery/. Compact and little-endian:
//
//   "TSGH", u16 version (1), u16 samples per second
//   u8 length and the track's scene name ("Track1"), i32 car index,
//   u32 the course's fingerprint (its road pieces), f32 the run's finish time in s, u32 sample count
//   per sample, 84 bytes: f32 time, f32 x y z, f32 rotation w x y z, per wheel (FL FR RL RR) f32
//   height, steer and spin, u8 throttle and brake (0..255), i8 steer (-127..127), u8 flags
//   (1 brake lights, 2 handbrake, 4 jump)
//   u32 CRC-32 of every byte before it
//
// Reading checks every byte against the file's length before it looks at it, so a damaged,
// truncated, foreign or newer file is told apart by its reason and never read past its end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kits/driver/drive_recording.h"

namespace ts {

inline constexpr std::string_view kGhostFolder = "Ghosts";
inline constexpr uint16_t kGhostVersion = 1;
inline constexpr size_t kMaxGhostSamples = 20 * 60 * 30;  // half an hour at 20 a second
inline constexpr size_t kGhostSampleBytes = 84;
inline constexpr uint64_t kMaxGhostFileBytes = 4u << 20;

struct GhostRun {
    std::string track;        // the track's scene name
    int car = 0;              // the car index that drove it
    uint32_t course = 0;      // CourseFingerprint of the track's road pieces
    float finishTime = 0.f;   // s: the run's time at the finish
    uint16_t sampleRate = 20; // samples per second of race clock
    DriveRecording recording;
};

struct GhostRead {
    std::optional<GhostRun> run;
    std::string error;  // why there is no run, in a few words
    explicit operator bool() const { return run.has_value(); }
};

// Tells one layout of a track from another (FNV-1a of its pieces, "SSRSSL..."): a ghost of another
// layout drives through the scenery.
uint32_t CourseFingerprint(std::string_view layout);

std::vector<uint8_t> EncodeGhost(const GhostRun& run);
// Any bytes at all; a run only when the whole file is sound: magic, version, a plain track name, a
// sample count that fits the length, the checksum, finite values, times rising from zero or later,
// rotations of unit length (normalised again) and a finish no earlier than the last sample.
GhostRead DecodeGhost(std::span<const uint8_t> bytes);

// "Track1_3.ghost".
std::string GhostFileName(std::string_view track, int car);

// Writes `run` to Ghosts/ in `data_dir` (made when missing; a link or a file in its place is
// refused), whole or not at all. False with `error` set on failure.
bool SaveGhost(const std::filesystem::path& data_dir, const GhostRun& run, std::string* error);
// The ghost of `track` and `car` in `data_dir`, when its file is a sound ghost of that track, car
// and course. No file is no ghost with an empty error; anything else wrong says what.
GhostRead LoadGhost(const std::filesystem::path& data_dir, std::string_view track, int car, uint32_t course);

}  // namespace ts
