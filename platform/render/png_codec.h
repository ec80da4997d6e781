#pragma once
// PNG files to and from Textures (RGBA8, rows top first), safe against hostile files: every
// decode runs with image size, chunk size and chunk memory limits, any colour type becomes RGBA8,
// and a corrupt or truncated file gives an error text, never a crash.

#include <cstddef>
#include <cstdint>
#include <climits>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace ts {

struct PngLimits {
    uint32_t maxWidth = 4096;
    uint32_t maxHeight = 4096;
    size_t chunkSizeLimit = 8u << 20;    // bytes of one chunk
    size_t chunkCacheLimit = 64u << 20;  // bytes of ancillary chunks kept while decoding
    // Bytes the decoded RGBA8 picture may take: a small file can claim a huge picture.
    size_t maxDecodedBytes = SIZE_MAX;
};

// A decoded picture, or the reason there is none.
struct PngResult {
    std::optional<Texture> texture;
    std::string error;
    explicit operator bool() const { return texture.has_value(); }
};

PngResult DecodePng(std::span<const uint8_t> bytes, const PngLimits& limits = {});
// RGBA8 PNG bytes; empty (with `error` set when given) if the texture is empty or encoding fails.
std::vector<uint8_t> EncodePng(const Texture& texture, std::string* error = nullptr);

inline constexpr size_t kMaxPngFileBytes = 32u << 20;
// Reads only a regular file no larger than `max_bytes`; the error names the file and the reason.
PngResult LoadPngFile(const std::filesystem::path& path, size_t max_bytes = kMaxPngFileBytes,
                      const PngLimits& limits = {});
// Writes a temporary file in the same folder, flushes it to disk and renames it over `path`, so
// a crash or a full disk leaves either the old file or the new one, whole. False with `error`
// set on failure; the old file is then untouched.
bool SavePngFileAtomic(const std::filesystem::path& path, const Texture& texture,
                       std::string* error = nullptr);
// The same on a worker thread, so the encode and the flush to disk cost the frame nothing. The
// future gives the error text, empty when the file is written. `texture` must not change until
// then (a baked picture never does); dropping the future waits for the save to finish.
std::future<std::string> SavePngFileAtomicAsync(std::filesystem::path path,
                                                std::shared_ptr<const Texture> texture);
// Removes the temporary files SavePngFileAtomic leaves in `folder` when the process is killed
// mid-save (only those: hidden, named after a PNG, with the six-character unique tail). Returns how
// many went. Call it only while no save can be running, such as at start-up under the save lock.
int RemoveAbandonedTempFiles(const std::filesystem::path& folder);

}  // namespace ts
