#pragma once
// Files the game writes into its save folder beside the store (painted liveries, ghosts): written
// whole or not at all, and read only when they are plain files of a sane size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// Writes a hidden temporary file in the same folder (".<name>.XXXXXX"), flushes it to disk and
// renames it over `path`, so a crash or a full disk leaves either the old file or the new one,
// whole. False with `error` (the reason, without the path) on failure; the old file is then
// untouched. Files the game can make again (caches) skip the flushes with `durable` false: a cut
// then loses the new file, never leaves half of one.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                     bool durable = true);

// The bytes of `path` when it is a regular file (a link is not followed) of at most `max_bytes`;
// otherwise nothing, and `error` says why in a few words. Opened non-blocking, so a pipe or a
// device under that name cannot hang the game.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, uint64_t max_bytes,
                                                    std::string* error);

// Removes the temporaries WriteFileAtomic leaves in `folder` when the process is killed mid-write,
// for files ending in `extension` (".png"): only hidden regular files named ".<name><extension>"
// followed by the six-character unique tail. Returns how many went. Call it only while nothing can
// be writing there, such as at start-up under the save lock.
int RemoveUnfinishedFiles(const std::filesystem::path& folder, std::string_view extension);

}  // namespace ts
