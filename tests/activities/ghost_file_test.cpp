/*
 * Checks the ghost format and the folder that holds the files. Runs are encoded and decoded again,
 * spoiled data has to be refused with its own reason, stored bytes have to be reproduced exactly,
 * and files are saved and loaded in a scratch folder. SampleRun supplies the valid run that most
 * tests begin from or bend. A failed read converts to false and carries its reason in error,
 * except that a missing ghost leaves error empty.
 */
#include "activities/ghost_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace ts {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds a run that passes the decoder's checks. Samples are 0.05 s apart and the finish comes one
// interval after the last: four samples end at 0.15 s and the finish is 0.2 s. The flags fall in
// different samples (brake lights in 1, an intent flag in 2, the jump in 3), so mixed-up flags or
// samples show; fewer than four samples would lose some of them.
GhostRun SampleRun(std::string track = "Track1", int car = 3, size_t samples = 4) {
    GhostRun run;
    run.track = std::move(track);
    run.car = car;
    run.course = CourseFingerprint("SSRSL");
    run.finishTime = static_cast<float>(samples) * 0.05f;
    for (size_t i = 0; i < samples; ++i) {
        DriveSample s;
        s.time = static_cast<float>(i) * 0.05f;
        s.position = {1.f + static_cast<float>(i), 0.02f, -3.f};
        s.rotation = glm::angleAxis(0.1f * static_cast<float>(i), glm::vec3(0.f, 1.f, 0.f));
        // Each wheel gets its own height, from 0.30 to 0.33, so wheels read back in the wrong
        // order would not match.
        for (size_t w = 0; w < 4; ++w) s.wheels[w] = {0.3f + 0.01f * static_cast<float>(w), 12.f, 40.f * s.time};
        s.intent = {0.8f, 0.f, -0.5f, i == 2, false, false};
        s.brakeLights = i == 1;
        s.jump = i == 3;
        run.recording.samples.push_back(s);
    }
    return run;
}

// Overwrites four bytes with v, lowest byte first: 0x7fffffff becomes ff ff ff 7f. There is no
// bounds check, so at + 4 must not exceed the size.
void Put32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The header's length for "Track1": magic, version, rate, name, car, course, finish, count.
constexpr size_t kHeader = 4 + 2 + 2 + 1 + 6 + 4 + 4 + 4 + 4;

TEST(GhostFile, ReadsBackWhatItWrote) {
    const GhostRun run = SampleRun();
    const Bytes bytes = EncodeGhost(run);
    // The header is 31 bytes for the six letters of "Track1", followed by four samples of fixed
    // size and a checksum of 4 bytes. A field added to the format changes this sum.
    EXPECT_EQ(bytes.size(), kHeader + 4 * kGhostSampleBytes + 4);
    GhostRead read = DecodeGhost(bytes);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.run->track, "Track1");
    EXPECT_EQ(read.run->car, 3);
    EXPECT_EQ(read.run->course, run.course);
    EXPECT_FLOAT_EQ(read.run->finishTime, run.finishTime);
    ASSERT_EQ(read.run->recording.samples.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const DriveSample &a = run.recording.samples[i], &b = read.run->recording.samples[i];
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.position, b.position);
        // For unit quaternions a dot product of 1 means the same rotation, which allows for
        // rounding in the single components. Times and positions above must come back exactly,
        // while throttle and steer below are given a small tolerance.
        EXPECT_NEAR(glm::dot(a.rotation, b.rotation), 1.f, 1e-6f);
        EXPECT_EQ(a.wheels[3].height, b.wheels[3].height);
        EXPECT_EQ(a.wheels[3].spin, b.wheels[3].spin);
        EXPECT_NEAR(b.intent.throttle, 0.8f, 0.005f);
        EXPECT_NEAR(b.intent.steer, -0.5f, 0.01f);
        EXPECT_EQ(a.intent.handbrake, b.intent.handbrake);
        EXPECT_EQ(a.brakeLights, b.brakeLights);
        EXPECT_EQ(a.jump, b.jump);
    }
}

TEST(GhostFile, RefusesEveryKindOfSpoiledFileWithItsReason) {
    const Bytes good = EncodeGhost(SampleRun());
    // Alters a copy of the finished bytes and leaves the checksum as it was. The changed version
    // and count must still be refused for their own reasons and not as "damaged", so those checks
    // have to come before the checksum is compared.
    auto with = [&](const std::function<void(Bytes&)>& spoil) {
        Bytes b = good;
        spoil(b);
        return b;
    };
    // Values a bad recording could hold, written with a valid checksum.
    auto encoded = [](const std::function<void(GhostRun&)>& spoil) {
        GhostRun run = SampleRun();
        spoil(run);
        return EncodeGhost(run);
    };
    // The offsets follow the header: b[4] is the first version byte after the 4 of the magic, and
    // kHeader - 4 is where the count starts. Among the altered runs, a sample time of 0.01 comes
    // after one of 0.05, and a finish of 0.1 lies before the last sample at 0.15.
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a ghost file"},
        {"another file", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, "not a ghost file"},
        {"cut in the header", Bytes(good.begin(), good.begin() + 12), "truncated"},
        {"cut in a sample", Bytes(good.begin(), good.begin() + kHeader + 100), "truncated"},
        {"no checksum", Bytes(good.begin(), good.end() - 4), "truncated"},
        {"bytes after it", with([](Bytes& b) { b.push_back(0); }), "longer than its samples"},
        {"a byte changed", with([](Bytes& b) { b[kHeader + 9] ^= 0x40; }), "damaged"},
        {"a newer version", with([](Bytes& b) { b[4] = 2; }), "version 2 is not one this game reads"},
        {"a count past the bytes", with([](Bytes& b) { Put32(b, kHeader - 4, 0x7fffffff); }), "samples is not a run"},
        {"no samples", encoded([](GhostRun& r) { r.recording.samples.clear(); }), "0 samples"},
        {"a path for a name", encoded([](GhostRun& r) { r.track = "../x"; }), "not a plain name"},
        {"not a number", encoded([](GhostRun& r) { r.recording.samples[2].position.y = NAN; }), "not a number"},
        {"time going back", encoded([](GhostRun& r) { r.recording.samples[2].time = 0.01f; }), "not later"},
        {"no rotation", encoded([](GhostRun& r) { r.recording.samples[1].rotation = glm::quat(0, 0, 0, 0); }),
         "has no rotation"},
        {"past its finish", encoded([](GhostRun& r) { r.finishTime = 0.1f; }), "run past its finish"},
        {"no finish", encoded([](GhostRun& r) { r.finishTime = 0.f; }), "no finish time"},
    };
    for (const auto& c : cases) {
        GhostRead read = DecodeGhost(c.bytes);
        EXPECT_FALSE(read) << c.name;
        // Looks for a part of the message, so the wording around it may change as long as the
        // reason itself stays.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

// A ghost as an earlier build of the game saved it: Track2, car 1, two samples.
constexpr const char* kSavedGhostHex =
    "545347480100140006547261636b32010000009494b1c80000003e0200000000"
    "000000000048410000803e000020c20000803f00000000000000000000000000"
    "00803e00000000000000000000c03e00000000000000000000003f0000000000"
    "0000000000203f000000000000000000ff4001cdcc4c3d000058410000803e00"
    "0028c2a50a783f0000000077577d3e000000000000803e0000003f0000404000"
    "00c03e0000003f000040400000003f0000003f000040400000203f0000003f00"
    "004040ff0081022183d4c4";

// Turns each pair of digits into one byte, so "ff" gives 255. A single digit left at the end is
// ignored, and a pair that does not start with a hex digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(GhostFile, AGhostSavedByAnEarlierBuildStillReadsAndIsWrittenTheSame) {
    // These bytes must stay as they are and not be made anew with the current encoder. If the
    // encoder and decoder changed together, a round trip would still succeed; this fixed sample is
    // what would reveal that players' saved files no longer read.
    const Bytes saved = FromHex(kSavedGhostHex);
    GhostRead read = DecodeGhost(saved);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.run->track, "Track2");
    EXPECT_EQ(read.run->car, 1);
    EXPECT_EQ(read.run->course, CourseFingerprint("SSRSL"));
    EXPECT_EQ(read.run->finishTime, 0.125f);
    ASSERT_EQ(read.run->recording.samples.size(), 2u);
    const DriveSample& second = read.run->recording.samples[1];
    EXPECT_EQ(second.time, 0.05f);
    EXPECT_EQ(second.position, glm::vec3(13.5f, 0.25f, -42.f));
    EXPECT_EQ(second.wheels[2].height, 0.5f);
    EXPECT_EQ(second.wheels[2].spin, 3.f);
    EXPECT_EQ(second.intent.throttle, 1.f);
    EXPECT_EQ(second.intent.steer, -1.f);
    EXPECT_TRUE(second.intent.handbrake);
    EXPECT_TRUE(read.run->recording.samples[0].brakeLights);
    // Its checksum, like every other byte, is what this build writes for the same run.
    EXPECT_EQ(EncodeGhost(*read.run), saved);
}

struct GhostFolder : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // SetUp still clears the path first, in case a run that was cut short left files under the
    // same id.
    fs::path dir = fs::temp_directory_path() / ("ghost_file_test_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File(const char* name) const { return dir / kGhostFolder / name; }
};

TEST_F(GhostFolder, KeepsOneFilePerTrackAndCarAndLeavesNoTemporaries) {
    const uint32_t course = CourseFingerprint("SSRSL");
    // Two kinds of "no ghost" are kept apart: nothing saved gives false with an empty error, while
    // a refused file gives false with a reason.
    EXPECT_FALSE(LoadGhost(dir, "Track1", 3, course)) << "nothing yet";
    EXPECT_TRUE(LoadGhost(dir, "Track1", 3, course).error.empty()) << "no ghost is not an error";
    std::string error;
    ASSERT_TRUE(SaveGhost(dir, SampleRun(), &error)) << error;
    // Six samples instead of four, so the count read back tells which of the two runs is in the
    // file.
    GhostRun faster = SampleRun("Track1", 3, 6);
    ASSERT_TRUE(SaveGhost(dir, faster, &error)) << error;
    GhostRead read = LoadGhost(dir, "Track1", 3, course);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.run->recording.samples.size(), 6u) << "the newer run replaced the old";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir / kGhostFolder)) {
        // A temporary left behind by either save would fail this name check and also raise the
        // count above 1.
        EXPECT_EQ(entry.path().filename(), "Track1_3.ghost");
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // The file for this track and car exists, but it was driven on a course with another
    // fingerprint, so it is not offered.
    EXPECT_FALSE(LoadGhost(dir, "Track1", 3, CourseFingerprint("SSLSR"))) << "another layout";
}

TEST_F(GhostFolder, ReadsNoForeignFileAndFollowsNoLink) {
    const uint32_t course = CourseFingerprint("SSRSL");
    std::string error;
    ASSERT_TRUE(SaveGhost(dir, SampleRun("Track2", 3), &error)) << error;
    // After the rename the file name says Track1 while the run inside says Track2. The loader has
    // to compare the two, or a ghost from another track would be driven here.
    fs::rename(File("Track2_3.ghost"), File("Track1_3.ghost"));
    GhostRead foreign = LoadGhost(dir, "Track1", 3, course);
    EXPECT_FALSE(foreign);
    EXPECT_NE(foreign.error.find("a ghost of Track2"), std::string::npos) << foreign.error;

    fs::remove(File("Track1_3.ghost"));
    const fs::path outside = dir / "outside.ghost";
    // One byte is no valid ghost either, so the test below asks for "link" in the error: the
    // refusal must come from the link and not from the contents behind it. The temporary stream
    // closes at the end of this statement, so the byte is written before the link is made.
    std::ofstream(outside, std::ios::binary).write("x", 1);
    fs::create_symlink(outside, File("Track1_3.ghost"));
    GhostRead linked = LoadGhost(dir, "Track1", 3, course);
    EXPECT_FALSE(linked);
    EXPECT_NE(linked.error.find("link"), std::string::npos) << linked.error;

    // The folder itself a link out of the save folder: neither read nor written through.
    fs::remove_all(dir / kGhostFolder);
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / kGhostFolder);
    EXPECT_FALSE(SaveGhost(dir, SampleRun(), &error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    // Being empty shows that the save was refused before anything, even a temporary, was left
    // behind the link.
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    // The linked folder holds no file, so following it would look like a missing ghost with an
    // empty error. A reason here shows that the link itself was refused.
    EXPECT_FALSE(LoadGhost(dir, "Track1", 3, course).error.empty());
}

}  // namespace
}  // namespace ts
