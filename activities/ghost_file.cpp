/*
 * Turns a GhostRun into bytes and back, and keeps those bytes in one file per track and car.
 * EncodeGhost and DecodeGhost must agree field for field and in order, so a change to one needs
 * the other and kGhostSampleBytes to follow. SaveGhost encodes and then writes; LoadGhost reads,
 * decodes and compares the run with what the caller asked for. Failures travel as text, through
 * the error pointer or GhostRead::error, and nothing is kept between calls.
 */
#include "activities/ghost_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/core/crc32.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_dir.h"

namespace ts {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'T', 'S', 'G', 'H'};
constexpr size_t kMaxTrackName = 64;
constexpr uint8_t kBrakeLights = 1, kHandbrake = 2, kJump = 4;

// Builds each number low byte first by shifting, whatever the machine's own byte order: U16 of
// 0x1234 appends 0x34, then 0x12.
class Writer {
  public:
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) {
        uint32_t u;
        // Copies the bit pattern, so the float comes back exactly; a pointer cast here would break
        // the aliasing rules.
        std::memcpy(&u, &v, sizeof u);
        U32(u);
    }
};

// Every read checks the length first; once one fails, the rest read zero and `ok` stays false.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool ok = true;
    size_t left() const { return bytes_.size() - at_; }
    size_t at() const { return at_; }
    // Tests for room without moving at_; each caller advances it after reading. As at_ moves only
    // past bytes found here, left() cannot wrap below zero.
    bool Take(size_t n) {
        if (!ok || left() < n) return ok = false;
        return true;
    }
    uint8_t U8() { return Take(1) ? bytes_[at_++] : 0; }
    uint16_t U16() {
        if (!Take(2)) return 0;
        const uint16_t v = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    uint32_t U32() {
        if (!Take(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_ + static_cast<size_t>(i)]) << (8 * i);
        at_ += 4;
        return v;
    }
    float F32() {
        const uint32_t u = U32();
        float v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    std::string Text(size_t n) {
        if (!Take(n)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Letters and digits of ASCII only, so a name read from a file can hold no path separator, dot or
// underscore. Empty names and names over 64 characters fail too.
bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTrackName) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Clamps before scaling so the cast cannot wrap. Halves round away from zero: 0.5 gives 127.5,
// stored as 128 and read back as about 0.502.
uint8_t Unit(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
// Scales by 127 so that both ends are symmetric: -1 is stored as -127, and -128 is not produced.
int8_t Signed(float v) {
    return static_cast<int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}

// Far past any track or any race, yet small enough that interpolating between two never overflows.
constexpr float kFarthest = 1e6f;  // m, s, degrees, radians

bool Sane(float v) {
    return std::isfinite(v) && std::abs(v) <= kFarthest;
}
bool Sane(glm::vec3 v) {
    return Sane(v.x) && Sane(v.y) && Sane(v.z);
}

// Leaves `run` empty, which is what makes the result test false.
GhostRead Refuse(std::string why) {
    GhostRead read;
    read.error = std::move(why);
    return read;
}

}  // namespace

uint32_t CourseFingerprint(std::string_view layout) {
    uint32_t h = 2166136261u;
    // The byte is mixed in before the multiplication, so the order of pieces counts. The cast
    // keeps a negative char from spreading its sign over the upper bits, and the product wraps at
    // 32 bits by design.
    for (char c : layout) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::string GhostFileName(std::string_view track, int car) {
    return std::string(track) + "_" + std::to_string(car) + ".ghost";
}

std::vector<uint8_t> EncodeGhost(const GhostRun& run) {
    Writer w;
    w.bytes.reserve(64 + run.recording.samples.size() * kGhostSampleBytes);
    for (uint8_t c : kMagic) w.U8(c);
    w.U16(kGhostVersion);
    w.U16(run.sampleRate);
    // Cut to the limit the reader accepts, which also keeps the length within its single byte.
    const std::string_view track = std::string_view(run.track).substr(0, kMaxTrackName);
    w.U8(static_cast<uint8_t>(track.size()));
    for (char c : track) w.U8(static_cast<uint8_t>(c));
    w.U32(static_cast<uint32_t>(run.car));
    w.U32(run.course);
    w.F32(run.finishTime);
    // Caps the run at 36000 samples, which is 3024000 bytes of samples and so fits under
    // kMaxGhostFileBytes.
    const size_t count = std::min(run.recording.samples.size(), kMaxGhostSamples);
    w.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const DriveSample& s = run.recording.samples[i];
        w.F32(s.time);
        w.F32(s.position.x), w.F32(s.position.y), w.F32(s.position.z);
        w.F32(s.rotation.w), w.F32(s.rotation.x), w.F32(s.rotation.y), w.F32(s.rotation.z);
        // Four wheels of three floats make 48 bytes; with 32 for time and pose before them and 4
        // single bytes after, a sample comes to 84.
        for (const WheelPose& wheel : s.wheels) w.F32(wheel.height), w.F32(wheel.steer), w.F32(wheel.spin);
        w.U8(Unit(s.intent.throttle));
        w.U8(Unit(s.intent.brake));
        w.U8(static_cast<uint8_t>(Signed(s.intent.steer)));
        w.U8(static_cast<uint8_t>((s.brakeLights ? kBrakeLights : 0) | (s.intent.handbrake ? kHandbrake : 0) |
                                  (s.jump ? kJump : 0)));
    }
    // The sum is taken before U32 appends it, so it covers everything but itself.
    w.U32(Crc32(w.bytes));
    // A member is not moved out implicitly on return, so without the move the whole buffer would
    // be copied.
    return std::move(w.bytes);
}

GhostRead DecodeGhost(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    std::array<uint8_t, 4> magic{};
    for (uint8_t& c : magic) c = r.U8();
    if (!r.ok || magic != kMagic) return Refuse("not a ghost file");
    const uint16_t version = r.U16();
    if (!r.ok) return Refuse("truncated");
    // Settled before any later field is read, because their layout depends on the version.
    if (version != kGhostVersion)
        return Refuse("version " + std::to_string(version) + " is not one this game reads");
    GhostRun run;
    run.sampleRate = r.U16();
    run.track = r.Text(r.U8());
    run.car = static_cast<int32_t>(r.U32());
    run.course = r.U32();
    run.finishTime = r.F32();
    const uint32_t count = r.U32();
    // One test covers all the header reads above, since a failed read keeps `ok` false. Until here
    // the values may be mere zeros.
    if (!r.ok) return Refuse("truncated");
    if (!PlainName(run.track)) return Refuse("the track's name is not a plain name");
    // Bounding the count first keeps the size computed from it small, and the refusal of zero is
    // what lets samples.back() be used at the end.
    if (count == 0 || count > kMaxGhostSamples) return Refuse(std::to_string(count) + " samples is not a run");
    // Checked before a single sample is read: the count must fit the bytes that follow exactly.
    if (r.left() != static_cast<size_t>(count) * kGhostSampleBytes + 4)
        return Refuse(r.left() < static_cast<size_t>(count) * kGhostSampleBytes + 4 ? "truncated"
                                                                                    : "longer than its samples");
    // The length test above guarantees the last four bytes exist. The top byte is widened to
    // unsigned before its shift, as shifting it as an int could reach the sign bit.
    if (Crc32(bytes.first(bytes.size() - 4)) != static_cast<uint32_t>(bytes[bytes.size() - 4] |
                                                                      bytes[bytes.size() - 3] << 8 |
                                                                      bytes[bytes.size() - 2] << 16 |
                                                                      static_cast<uint32_t>(bytes.back()) << 24))
        return Refuse("damaged (its checksum does not match)");
    if (run.car < 0) return Refuse("no car drove it");
    if (!Sane(run.finishTime) || run.finishTime <= 0.f) return Refuse("it has no finish time");
    std::vector<DriveSample>& samples = run.recording.samples;
    samples.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        DriveSample& s = samples[i];
        s.time = r.F32();
        // Braces evaluate left to right, so x, y and z are read in file order.
        s.position = {r.F32(), r.F32(), r.F32()};
        // Read into named values first: as arguments of the quat constructor the four reads would
        // have no fixed order.
        const float qw = r.F32(), qx = r.F32(), qy = r.F32(), qz = r.F32();
        s.rotation = glm::quat(qw, qx, qy, qz);
        bool finite = Sane(s.time) && Sane(s.position) && Sane(glm::vec3(qx, qy, qz)) && Sane(qw);
        for (WheelPose& wheel : s.wheels) {
            wheel.height = r.F32(), wheel.steer = r.F32(), wheel.spin = r.F32();
            finite = finite && Sane(wheel.height) && Sane(wheel.steer) && Sane(wheel.spin);
        }
        s.intent.throttle = static_cast<float>(r.U8()) / 255.f;
        s.intent.brake = static_cast<float>(r.U8()) / 255.f;
        // The byte -128 would give about -1.008, so it is held at -1.
        s.intent.steer = std::max(-1.f, static_cast<float>(static_cast<int8_t>(r.U8())) / 127.f);
        const uint8_t flags = r.U8();
        s.brakeLights = flags & kBrakeLights;
        s.intent.handbrake = flags & kHandbrake;
        s.jump = flags & kJump;
        const std::string where = "sample " + std::to_string(i);
        if (!finite) return Refuse(where + " holds a value that is not a number or out of range");
        // Equal times are refused as well, so the gap between neighbouring samples is above zero.
        if (s.time < 0.f || (i > 0 && !(s.time > samples[i - 1].time)))
            return Refuse(where + " is not later than the one before");
        const float length = glm::length(s.rotation);
        // Small drift is accepted and divided out below, so a length of 1.05 becomes 1, while a
        // zero quaternion is refused before the division.
        if (!(length > 0.9f && length < 1.1f)) return Refuse(where + " has no rotation");
        s.rotation /= length;
    }
    // Each sample was taken before the clock stopped at the finish (a millisecond's leeway for
    // the clock's float).
    if (samples.back().time > run.finishTime + 1e-3f) return Refuse("its samples run past its finish");
    GhostRead read;
    read.run = std::move(run);
    return read;
}

bool SaveGhost(const std::filesystem::path& data_dir, const GhostRun& run, std::string* error) {
    if (data_dir.empty()) {
        if (error) *error = "there is no save folder";
        return false;
    }
    const std::filesystem::path folder = data_dir / kGhostFolder;
    if (!EnsureSaveSubfolder(folder, error)) return false;
    const std::filesystem::path file = folder / GhostFileName(run.track, run.car);
    // On failure the writer's own reason is kept and the file's path is put in front of it.
    if (WriteFileAtomic(file, EncodeGhost(run), error)) return true;
    if (error) *error = file.string() + ": " + *error;
    return false;
}

GhostRead LoadGhost(const std::filesystem::path& data_dir, std::string_view track, int car, uint32_t course) {
    if (data_dir.empty()) return {};
    const std::filesystem::path folder = data_dir / kGhostFolder;
    const std::filesystem::path file = folder / GhostFileName(track, car);
    struct stat info {};
    // Nothing there is simply no ghost yet; a link in the folder's place is not followed.
    if (::lstat(folder.c_str(), &info) != 0 && errno == ENOENT) return {};
    // An lstat failure other than a missing folder also ends here, since the zeroed `info` does
    // not carry the directory type.
    if (!S_ISDIR(info.st_mode)) return Refuse(folder.string() + " is not a folder (links are not followed)");
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) return {};
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(file, kMaxGhostFileBytes, &why);
    if (!bytes) return Refuse(file.string() + ": " + why);
    GhostRead read = DecodeGhost(*bytes);
    if (!read) return Refuse(file.string() + ": " + read.error);
    // The file name alone proves nothing: a Track1_3.ghost renamed to Track2_3.ghost passes every
    // check in DecodeGhost and is caught here.
    if (read.run->track != track || read.run->car != car)
        return Refuse(file.string() + ": a ghost of " + read.run->track + " with car " + std::to_string(read.run->car));
    if (read.run->course != course) return Refuse(file.string() + ": a ghost of another layout of the track");
    return read;
}

}  // namespace ts
