#include "assets/meshes/picture_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>

#include <zlib.h>

#include "assets/meshes/picture_stop.h"
#include "platform/core/crc32.h"
#include "platform/core/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

namespace ts {

namespace {

// The last character is the file format: 1 held the pixels raw, 2 holds them as a zlib stream.
constexpr char kMark[8] = {'T', 'S', 'P', 'I', 'C', 'T', 'R', '2'};
constexpr size_t kMarkFamily = 7;  // "TSPICTR": a cached picture of some format
constexpr int kMostSide = 4096;

#pragma pack(push, 1)
struct Header {
    char mark[8];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint8_t filter;
    uint8_t wrap;
    uint8_t mipmaps;
    uint8_t unused;
    uint32_t stored;  // bytes of the zlib stream after the header
    uint32_t crc;     // CRC-32 of the header up to this field, then of the stream
};
#pragma pack(pop)
static_assert(sizeof(Header) == 32);

uint32_t EntryCrc(const Header& header, std::span<const uint8_t> stream) {
    const auto* head = reinterpret_cast<const uint8_t*>(&header);
    return Crc32(stream, Crc32({head, offsetof(Header, crc)}));
}

// `pixels` as one zlib stream at the fastest level into `out` (compressBound of them long): the
// stream's length, or nothing when zlib fails or this thread's PictureStop is set. Packed a slice at a
// time, so a full livery (some 8 ms) holds up a quit by one slice at most.
std::optional<size_t> Pack(std::span<const uint8_t> pixels, std::span<uint8_t> out) {
    constexpr size_t kSlice = 256 << 10;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return std::nullopt;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    size_t at = 0;
    int status = Z_OK;
    while (status == Z_OK && !PictureStop::Requested()) {
        const size_t n = std::min(kSlice, pixels.size() - at);
        z.next_in = const_cast<Bytef*>(pixels.data() + at);
        z.avail_in = static_cast<uInt>(n);
        at += n;
        status = deflate(&z, at == pixels.size() ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_OK && z.avail_in != 0) status = Z_BUF_ERROR;  // no room left: not with compressBound
    }
    const size_t packed = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return packed;
}

// Unpacks `stream` into `pixels` a slice at a time, like Pack: true only when it is one whole zlib
// stream of exactly that many bytes (zlib checks their Adler-32) and no PictureStop cut it short.
bool Unpack(std::span<const uint8_t> stream, std::span<uint8_t> pixels) {
    constexpr size_t kSlice = 256 << 10;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    size_t at = 0;
    int status = Z_OK;
    while (status == Z_OK && !PictureStop::Requested()) {
        const size_t n = std::min(kSlice, pixels.size() - at);
        z.next_out = pixels.data() + at;
        z.avail_out = static_cast<uInt>(n);
        status = inflate(&z, Z_NO_FLUSH);
        at += n - z.avail_out;
    }
    const bool whole = status == Z_STREAM_END && at == pixels.size() && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

uint64_t PixelBytes(int width, int height) {
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, uint32_t generator_version)
    : folder_(std::move(folder)), version_(generator_version) {}

std::filesystem::path PictureCache::PathFor(std::string_view name, int width, int height) const {
    std::string file = CacheFileStem(name);
    file += "-" + std::to_string(width) + "x" + std::to_string(height) + ".pic";
    return folder_ / file;
}

bool PictureCache::Usable() const {
    return !folder_.empty();
}

std::optional<Texture> PictureCache::Read(std::string_view name, int width, int height) const {
    if (!Usable() || width <= 0 || height <= 0 || width > kMostSide || height > kMostSide) return std::nullopt;
    const std::filesystem::path path = PathFor(name, width, height);
    const uint64_t pixel_bytes = PixelBytes(width, height);
    std::error_code ec;
    // A missing entry is the ordinary first start: no log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes =
        ReadRegularFile(path, sizeof(Header) + compressBound(static_cast<uLong>(pixel_bytes)), &error);
    auto stale = [&](std::string_view why) -> std::optional<Texture> {
        Log::Info(Str("picture cache: ", name, " ", why, "; drawing it again"));
        return std::nullopt;
    };
    if (!bytes) return stale("cannot be used (" + error + ")");
    Header header;
    if (bytes->size() < sizeof header) return stale("is torn");
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.mark, kMark, kMarkFamily) != 0) return stale("is not a cached picture");
    if (header.mark[kMarkFamily] != kMark[kMarkFamily]) return stale("was written in another format");
    if (header.version != version_) return stale("was drawn by another version");
    if (header.width != static_cast<uint32_t>(width) || header.height != static_cast<uint32_t>(height))
        return stale("has another size");
    const std::span<const uint8_t> stream(bytes->data() + sizeof header, bytes->size() - sizeof header);
    if (header.stored != stream.size()) return stale("is torn");
    if (EntryCrc(header, stream) != header.crc) return stale("is damaged");
    // The CRC matched, so what follows is what was written; the stream must still unpack whole to
    // exactly this picture's bytes, and use all of itself.
    std::vector<uint8_t> pixels(pixel_bytes);
    if (!Unpack(stream, pixels)) {
        if (PictureStop::Requested()) return std::nullopt;  // given up for a quit; the entry is sound
        return stale("does not unpack to its picture");
    }
    Texture picture;
    picture.AdoptPixels(width, height, std::move(pixels));
    picture.name = std::string(name);
    picture.filterMode = static_cast<FilterMode>(std::min<uint8_t>(header.filter, 2));
    picture.wrapMode = header.wrap ? WrapMode::Clamp : WrapMode::Repeat;
    picture.mipmaps = header.mipmaps != 0;
    return picture;
}

int PictureCache::RemoveOtherFormats() const {
    if (!Usable()) return 0;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (entry.path().extension() != ".pic" || entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        // Only the mark is read.
        char mark[sizeof kMark] = {};
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in.read(mark, sizeof mark)) continue;
        if (std::memcmp(mark, kMark, kMarkFamily) != 0 || mark[kMarkFamily] == kMark[kMarkFamily]) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    if (removed > 0) Log::Info(Str("picture cache: removed ", removed, " entries of an earlier format"));
    return removed;
}

bool PictureCache::Write(std::string_view name, const Texture& picture) const {
    if (!Usable() || picture.empty()) return false;
    std::string error;
    if (!EnsureSaveSubfolder(folder_, &error)) {
        if (!refused_.exchange(true)) Log::Warn(Str("picture cache: ", error, "; pictures are drawn at every start"));
        return false;
    }
    const std::span<const uint8_t> pixels = picture.pixels();
    Header header{};
    std::memcpy(header.mark, kMark, sizeof kMark);
    header.version = version_;
    header.width = static_cast<uint32_t>(picture.width());
    header.height = static_cast<uint32_t>(picture.height());
    header.filter = static_cast<uint8_t>(picture.filterMode);
    header.wrap = picture.wrapMode == WrapMode::Clamp ? 1 : 0;
    header.mipmaps = picture.mipmaps ? 1 : 0;
    std::vector<uint8_t> bytes(sizeof header + compressBound(static_cast<uLong>(pixels.size())));
    const std::optional<size_t> packed =
        Pack(pixels, std::span<uint8_t>(bytes).subspan(sizeof header));
    if (!packed) {
        // Given up for a quit: the picture is drawn again at the next start.
        if (PictureStop::Requested()) return false;
        Log::Warn(Str("picture cache: ", name, " not kept (it could not be packed)"));
        return false;
    }
    bytes.resize(sizeof header + *packed);
    header.stored = static_cast<uint32_t>(*packed);
    header.crc = EntryCrc(header, std::span<const uint8_t>(bytes).subspan(sizeof header));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!WriteFileAtomic(PathFor(name, picture.width(), picture.height()), bytes, &error, /*durable=*/false)) {
        Log::Warn(Str("picture cache: ", name, " not kept (", error, ")"));
        return false;
    }
    return true;
}

}  // namespace ts
