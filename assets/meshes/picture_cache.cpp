#include "assets/meshes/picture_cache.h"

#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

namespace ts {

namespace {

constexpr char kMark[8] = {'T', 'S', 'P', 'I', 'C', 'T', 'R', '1'};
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
    uint64_t checksum;
};
#pragma pack(pop)
static_assert(sizeof(Header) == 32);

// FNV-1a over 64-bit words, then the tail bytes: a few GB/s, and any torn or flipped byte shows.
uint64_t Checksum(std::span<const uint8_t> bytes) {
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, uint32_t generator_version)
    : folder_(std::move(folder)), version_(generator_version) {}

std::filesystem::path PictureCache::PathFor(std::string_view name, int width, int height) const {
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        file += plain ? c : '-';
    }
    file += "-" + std::to_string(width) + "x" + std::to_string(height) + ".pic";
    return folder_ / file;
}

bool PictureCache::Usable() const {
    return !folder_.empty();
}

std::optional<Texture> PictureCache::Read(std::string_view name, int width, int height) const {
    if (!Usable() || width <= 0 || height <= 0 || width > kMostSide || height > kMostSide) return std::nullopt;
    const std::filesystem::path path = PathFor(name, width, height);
    const uint64_t expected = sizeof(Header) + static_cast<uint64_t>(width) * height * 4;
    std::error_code ec;
    // A missing entry is the ordinary first start: no log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, expected, &error);
    auto stale = [&](std::string_view why) -> std::optional<Texture> {
        Log::Info(Str("picture cache: ", name, " ", why, "; drawing it again"));
        return std::nullopt;
    };
    if (!bytes) return stale("cannot be used (" + error + ")");
    if (bytes->size() != expected) return stale("has the wrong size");
    Header header;
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.mark, kMark, sizeof kMark) != 0) return stale("is not a cached picture");
    if (header.version != version_) return stale("was drawn by another version");
    if (header.width != static_cast<uint32_t>(width) || header.height != static_cast<uint32_t>(height))
        return stale("has another size");
    const std::span<const uint8_t> pixels(bytes->data() + sizeof header, bytes->size() - sizeof header);
    if (Checksum(pixels) != header.checksum) return stale("is damaged");
    Texture picture;
    bytes->erase(bytes->begin(), bytes->begin() + sizeof header);
    picture.AdoptPixels(width, height, std::move(*bytes));
    picture.name = std::string(name);
    picture.filterMode = static_cast<FilterMode>(std::min<uint8_t>(header.filter, 2));
    picture.wrapMode = header.wrap ? WrapMode::Clamp : WrapMode::Repeat;
    picture.mipmaps = header.mipmaps != 0;
    return picture;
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
    header.checksum = Checksum(pixels);
    std::vector<uint8_t> bytes(sizeof header + pixels.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, pixels.data(), pixels.size());
    if (!WriteFileAtomic(PathFor(name, picture.width(), picture.height()), bytes, &error, /*durable=*/false)) {
        Log::Warn(Str("picture cache: ", name, " not kept (", error, ")"));
        return false;
    }
    return true;
}

}  // namespace ts
