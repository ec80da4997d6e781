#pragma once
// Synthesised sound effects kept on disk between runs, so a start reads them instead of making
// them again.
//
// One file per sound ("<name>.snd") in the cache folder (the save folder's "Cache", beside the
// generated pictures): a small header (a mark, the generators' version, sample rate, channels,
// frames, a checksum of the samples) and the float samples exactly as the generator made them. An
// entry is used only when all of it agrees with what is asked for; anything else (a stale version,
// another length, a torn or damaged file, a link) reads as missing, with one log line, and the
// sound is made and written again. Writes go through a temporary file and a rename.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ts {

// Bump whenever any sound generator's output changes, so old entries are made again.
inline constexpr uint32_t kSoundGeneratorVersion = 1;

class SoundCache {
  public:
    // An empty folder caches nothing. The folder is made (mode 0700) inside its existing parent on
    // the first write; a link or a file in its place turns the cache off with a log line.
    explicit SoundCache(std::filesystem::path folder, uint32_t generator_version = kSoundGeneratorVersion);

    std::filesystem::path PathFor(std::string_view name) const;
    // The samples when an entry of that name, rate, channel count and length is there.
    std::optional<std::vector<float>> Read(std::string_view name, int sample_rate, int channels, int frames) const;
    // False (with a log line) when it could not be written; the game goes on without it.
    bool Write(std::string_view name, int sample_rate, int channels, std::span<const float> samples) const;

    // Removes what a run killed mid-write left in the folder (call at start, before any write).
    void RemoveUnfinished() const;

  private:
    std::filesystem::path folder_;
    uint32_t version_;
    mutable std::atomic<bool> refused_{false};  // the folder was refused once: said once
};

}  // namespace ts
