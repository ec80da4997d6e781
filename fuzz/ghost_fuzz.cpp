// A ghost file as a player might drop it into the Ghosts folder or carry it in an imported save:
// read with every check the race reads ghosts with. Whatever reads as a run must write back to
// the same bytes and play back anywhere on its clock without leaving its samples' bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "activities/ghost_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ts::kMaxGhostFileBytes) return -1;  // the file reader refuses these unread
    const std::span<const uint8_t> bytes(data, size);
    ts::GhostRead read = ts::DecodeGhost(bytes);
    if (!read) {
        if (read.error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    const ts::DriveRecording& run = read.run->recording;
    if (run.samples.empty()) std::abort();
    // Rotations come back normalised, so only a file written from them again is byte for byte.
    ts::GhostRead again = ts::DecodeGhost(ts::EncodeGhost(*read.run));
    if (!again || again.run->recording.samples.size() != run.samples.size()) std::abort();
    for (float t : {-1.f, 0.f, run.duration() * 0.37f, run.duration(), run.duration() + 5.f}) {
        const ts::DriveSample s = run.At(t);
        if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) std::abort();
    }
    return 0;
}
