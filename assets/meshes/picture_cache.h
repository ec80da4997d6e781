#pragma once
// Generated pictures kept on disk between runs, so a start reads them instead of drawing them.
//
// One file per picture in the cache folder (the save folder's "Cache"): a small header (a mark,
// the generator's version, width, height, sampling state, the length of what follows and a CRC-32
// of the header and of it) and the RGBA8 pixels as one zlib stream, packed at zlib's fastest level
// (generated pictures are mostly flat colour: the ten full liveries, 40 MB of pixels, keep in under
// 1 MB). An entry is used only when all of it agrees with what is asked for and its stream unpacks
// to exactly the pixels of that size (zlib checks its own Adler-32 of them too); anything else (a
// stale version or format, a wrong size, a torn or damaged file, a link) reads as missing, with one
// log line, and the picture is drawn and written again. Writes go through a temporary file and a
// rename.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/texture.h"

namespace ts {

// Bump whenever any generator's output changes, so old entries are drawn again.
inline constexpr uint32_t kPictureGeneratorVersion = 1;

class PictureCache {
  public:
    // An empty folder caches nothing. The folder is made (mode 0700) inside its existing parent on
    // the first write; a link or a file in its place turns the cache off with a log line.
    explicit PictureCache(std::filesystem::path folder, uint32_t generator_version = kPictureGeneratorVersion);

    const std::filesystem::path& folder() const { return folder_; }
    // The file a picture is kept in: its name with '/' as '-', and its size.
    std::filesystem::path PathFor(std::string_view name, int width, int height) const;

    // The picture when a sound entry of that name and size is there.
    std::optional<Texture> Read(std::string_view name, int width, int height) const;
    // False (with a log line) when it could not be written; the game goes on without it.
    bool Write(std::string_view name, const Texture& picture) const;
    // Removes the entries an earlier format left (raw pixels, some 4 MB a livery), which would
    // otherwise stay until their picture is next asked for; returns how many went, with one log
    // line. Only plain files marked as cached pictures of another format are touched. Call it
    // while nothing writes there (start-up).
    int RemoveOtherFormats() const;

  private:
    bool Usable() const;

    std::filesystem::path folder_;
    uint32_t version_;
    mutable std::atomic<bool> refused_{false};  // the folder was refused once: said once
};

}  // namespace ts
