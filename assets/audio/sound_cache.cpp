/*
 * Keeps generated samples in a folder, one checked file per sound. Write builds the header and the
 * raw floats in one buffer and hands it over for an atomic write; Read compares size, mark,
 * version, format and checksum before it gives any samples back. A miss of whatever kind is an
 * empty result, which tells the caller to make the sound itself. Numbers are stored in the
 * machine's own byte order. After construction the one member that changes is an atomic flag, so
 * worker threads can share a cache through its const methods.
 */
#include "assets/audio/sound_cache.h"

#include <cstring>
#include <string>

#include "platform/core/crc32.h"
#include "platform/core/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

namespace ts {

namespace {

constexpr char kMark[8] = {'T', 'S', 'S', 'O', 'U', 'N', 'D', '1'};
// Longer than any sound effect (the longest loops are ten seconds of stereo), so a damaged header
// cannot make a read allocate without bound.
constexpr int64_t kMostFrames = 60 * 48000;

#pragma pack(push, 1)
// Copied to and from the file byte for byte, so the order and size of these fields are the file
// format. Packing rules out padding, and the assertion below catches a change of size.
struct Header {
    char mark[8];
    uint32_t version;
    uint32_t sample_rate;
    uint32_t channels;
    uint32_t frames;
    uint32_t checksum;  // CRC-32 of the samples
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(Header) == 32);

}  // namespace

SoundCache::SoundCache(std::filesystem::path folder, uint32_t generator_version)
    : folder_(std::move(folder)), version_(generator_version) {}

std::filesystem::path SoundCache::PathFor(std::string_view name) const {
    return folder_ / (CacheFileStem(name) + ".snd");
}

std::optional<std::vector<float>> SoundCache::Read(std::string_view name, int sample_rate, int channels,
                                                   int frames) const {
    // The limits come before the size is computed: at most 2880000 stereo frames, about 23 MB, can
    // be asked for.
    if (folder_.empty() || sample_rate <= 0 || channels <= 0 || channels > 2 || frames < 0 || frames > kMostFrames)
        return std::nullopt;
    const std::filesystem::path path = PathFor(name);
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // For example, 100 stereo frames take 32 + 800 = 832 bytes.
    const uint64_t expected = sizeof(Header) + count * sizeof(float);
    // symlink_status looks at the entry itself, so a link counts as present even when its target
    // is gone, and goes on to the read below.
    std::error_code ec;
    // A missing entry is the ordinary first start: no log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, expected, &error);
    auto stale = [&](std::string_view why) -> std::optional<std::vector<float>> {
        Log::Info(Str("sound cache: ", name, " ", why, "; making it again"));
        return std::nullopt;
    };
    if (!bytes) return stale("cannot be used (" + error + ")");
    if (bytes->size() != expected) return stale("has the wrong size");
    Header header;
    // Copied out because the byte buffer is not a Header object; the size test above ensures that
    // all 32 bytes are there.
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.mark, kMark, sizeof kMark) != 0) return stale("is not a cached sound");
    if (header.version != version_) return stale("was made by another version");
    if (header.sample_rate != static_cast<uint32_t>(sample_rate) || header.channels != static_cast<uint32_t>(channels) ||
        header.frames != static_cast<uint32_t>(frames))
        return stale("has another format or length");
    const std::span<const uint8_t> body(bytes->data() + sizeof header, bytes->size() - sizeof header);
    // The checksum covers the samples alone. The header fields that matter have each been compared
    // with a known value by now.
    if (Crc32(body) != header.checksum) return stale("is damaged");
    std::vector<float> samples(count);
    std::memcpy(samples.data(), body.data(), body.size());
    return samples;
}

// Samples are interleaved, so a count that does not divide by the channels would end in a partial
// frame and is refused.
bool SoundCache::Write(std::string_view name, int sample_rate, int channels, std::span<const float> samples) const {
    if (folder_.empty() || sample_rate <= 0 || channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
        return false;
    std::string error;
    if (!EnsureSaveSubfolder(folder_, &error)) {
        // The exchange lets one caller through even when several workers fail at once. Later
        // writes try the folder again but fail without a log line.
        if (!refused_.exchange(true)) Log::Warn(Str("sound cache: ", error, "; sounds are made at every start"));
        return false;
    }
    const std::span<const uint8_t> body(reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes());
    // Zeroed first, so the reserved field goes to disk as 0.
    Header header{};
    std::memcpy(header.mark, kMark, sizeof kMark);
    header.version = version_;
    header.sample_rate = static_cast<uint32_t>(sample_rate);
    header.channels = static_cast<uint32_t>(channels);
    header.frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
    header.checksum = Crc32(body);
    std::vector<uint8_t> bytes(sizeof header + body.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, body.data(), body.size());
    // A lost entry costs no more than making the sound again, so the write need not be durable.
    if (!WriteFileAtomic(PathFor(name), bytes, &error, /*durable=*/false)) {
        Log::Warn(Str("sound cache: ", name, " not kept (", error, ")"));
        return false;
    }
    return true;
}

void SoundCache::RemoveUnfinished() const {
    // Only in a real folder: a link there is refused at the first write, and never followed.
    std::error_code ec;
    if (!folder_.empty() && std::filesystem::symlink_status(folder_, ec).type() == std::filesystem::file_type::directory)
        RemoveUnfinishedFiles(folder_, ".snd");
}

}  // namespace ts
