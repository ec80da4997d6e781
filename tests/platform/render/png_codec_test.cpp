/*
 * Tests the PNG codec in memory and on disk: exact round trips, conversion to RGBA8, rejection of
 * damaged or oversized input, and saves that either replace a file completely or leave it alone.
 * To damage a file in a chosen place, a test finds a chunk with FindChunk, edits its bytes and,
 * where the decoder should get past the checksum, calls FixCrc afterwards. The file tests each
 * work in a folder of their own, whose entries are counted to catch leftovers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <spng.h>

#include "platform/render/png_codec.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Fills each channel by a different rule, so swapped channels or axes show up as wrong pixels.
// Values wrap at 256: x = 7 gives red 259, stored as 3. The result depends on the size alone, so a
// test can compare with a new Sample of the same size instead of keeping the first.
Texture Sample(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, {uint8_t(x * 37), uint8_t(y * 91), uint8_t(x ^ y), uint8_t(255 - x * 5)});
    return t;
}

// The CRC-32 that PNG chunks use, worked out bit by bit. The term 0u - (c & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its integers with the high byte first: 100000 (0x186a0) becomes 00 01 86 a0.
void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// Offset of the first chunk of `type` (its length field), or 0.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
    // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, its data
    // and a 4-byte checksum, hence the step of 12 + len. No chunk can start at 0, which leaves 0
    // free to mean not found.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len =
            (uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + len;
    }
    return 0;
}

// Recomputes one chunk's checksum after an edit; `chunk` is the offset of its length field, as
// FindChunk returns it. The checksum covers type and data but not the length: for the 13 data
// bytes of IHDR it runs over 17 bytes from offset 4 and is stored at offset 21.
void FixCrc(std::vector<uint8_t>& png, size_t chunk) {
    const uint32_t len =
        (uint32_t(png[chunk]) << 24) | (png[chunk + 1] << 16) | (png[chunk + 2] << 8) | png[chunk + 3];
    PutBe32(&png[chunk + 8 + len], Crc32(&png[chunk + 4], len + 4));
}

// A PNG in another colour type, written with libspng directly.
std::vector<uint8_t> EncodeRaw(uint8_t color_type, const std::vector<uint8_t>& rows, uint32_t w, uint32_t h,
                               const spng_plte* plte = nullptr, const spng_trns* trns = nullptr) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Makes libspng keep the output in memory, which spng_get_png_buffer below relies on.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = 8;
    ihdr.color_type = color_type;
    spng_set_ihdr(ctx, &ihdr);
    if (plte) spng_set_plte(ctx, const_cast<spng_plte*>(plte));
    if (trns) spng_set_trns(ctx, const_cast<spng_trns*>(trns));
    // SPNG_FMT_PNG says the rows are already in the layout the header describes, so palette
    // indices and grey values go in unconverted.
    int err = spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t len = 0;
    void* buf = spng_get_png_buffer(ctx, &len, &err);
    std::vector<uint8_t> out(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    // libspng hands the buffer over to the caller, so it is freed here, after the copy.
    free(buf);
    spng_ctx_free(ctx);
    return out;
}

TEST(PngCodec, RoundTripKeepsEveryByte) {
    // Width and height differ, so mixing them up could not pass unnoticed.
    const Texture original = Sample(13, 7);
    std::string error;
    const std::vector<uint8_t> bytes = EncodePng(original, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    PngResult back = DecodePng(bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(back.texture->SamePixels(original));
}

TEST(PngCodec, OtherColourTypesBecomeRgba8) {
    PngResult grey = DecodePng(EncodeRaw(SPNG_COLOR_TYPE_GRAYSCALE, {0, 128, 255}, 3, 1));
    ASSERT_TRUE(grey) << grey.error;
    EXPECT_EQ(grey.texture->GetPixel32(1, 0), (Rgba8{128, 128, 128, 255}));

    spng_plte plte{};
    plte.n_entries = 2;
    plte.entries[0] = {10, 20, 30, 0};
    plte.entries[1] = {200, 100, 50, 0};
    spng_trns trns{};
    // Only entry 0 is given an alpha; palette entries past the end of this list count as opaque,
    // which is why entry 1 comes back with 255.
    trns.n_type3_entries = 1;
    trns.type3_alpha[0] = 0;  // entry 0 fully transparent
    // The pixels are palette indices in the order 1, 0, so the first pixel shows entry 1.
    PngResult indexed = DecodePng(EncodeRaw(SPNG_COLOR_TYPE_INDEXED, {1, 0}, 2, 1, &plte, &trns));
    ASSERT_TRUE(indexed) << indexed.error;
    EXPECT_EQ(indexed.texture->GetPixel32(0, 0), (Rgba8{200, 100, 50, 255}));
    EXPECT_EQ(indexed.texture->GetPixel32(1, 0).a, 0);
}

TEST(PngCodec, BadInputGivesAnErrorNeverACrash) {
    const std::vector<uint8_t> good = EncodePng(Sample(16, 16));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> bad_crc = good;
    const size_t idat = FindChunk(good, "IDAT");
    ASSERT_NE(idat, 0u);
    // Chunk data starts 8 bytes in, so this alters the third data byte and leaves the stored
    // checksum as it was.
    bad_crc[idat + 10] ^= 0x55;
    std::vector<uint8_t> bad_deflate = bad_crc;  // damaged data behind a valid checksum
    for (size_t i = idat + 8; i < idat + 20; ++i) bad_deflate[i] = 0xff;
    // Must follow the edit above. With a matching checksum the damage reaches the decompressor
    // instead of being stopped at the chunk.
    FixCrc(bad_deflate, idat);
    std::vector<uint8_t> huge = good;  // claims 100000 × 100000 pixels
    const size_t ihdr = FindChunk(good, "IHDR");
    // Width and height are the first two fields of the IHDR data, at offsets 8 and 12 from the
    // start of the chunk.
    PutBe32(&huge[ihdr + 8], 100000);
    PutBe32(&huge[ihdr + 12], 100000);
    FixCrc(huge, ihdr);
    std::vector<uint8_t> zero_width = good;
    PutBe32(&zero_width[ihdr + 8], 0);
    FixCrc(zero_width, ihdr);
    const std::vector<uint8_t> wide = EncodePng(Sample(5000, 1));  // valid, beyond the default limit
    const std::string gif = "GIF89a\x01\x00\x01\x00";

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"zero bytes", {}, "empty"},
        {"not a PNG", std::vector<uint8_t>(gif.begin(), gif.end()), "not a PNG"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), ""},
        {"truncated", truncated, ""},
        {"checksum mismatch", bad_crc, ""},
        {"damaged compressed data", bad_deflate, ""},
        {"huge dimensions", huge, "larger than 4096 x 4096"},
        {"wider than the limit", wide, "larger than"},
        {"zero width", zero_width, "width is zero"},
    };
    for (const Case& c : cases) {
        PngResult r = DecodePng(c.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        // The expected text only has to occur somewhere in the error, so the wording around it is
        // free to change.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
    }
    PngLimits wider;
    wider.maxWidth = 8192;
    EXPECT_TRUE(DecodePng(wide, wider)) << "limits are the caller's to raise";
    PngLimits budget;
    // 16 × 16 pixels at 4 bytes need 1024 bytes; the budget is one byte short.
    budget.maxDecodedBytes = 16 * 16 * 4 - 1;
    PngResult over = DecodePng(good, budget);
    EXPECT_FALSE(over);
    EXPECT_NE(over.error.find("more memory than is left"), std::string::npos) << over.error;
}

TEST(PngCodec, RandomDamageIsReportedNotFatal) {
    // Under the sanitizer build this is where an out-of-bounds read in decoding would show.
    const std::vector<uint8_t> good = EncodePng(Sample(24, 24));
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(1234);
    int rejected = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // The 8-byte signature is left alone so that damage gets past the first check. The mask is
        // 1 to 255, so each xor really changes its byte.
        for (int i = 0; i < flips; ++i)
            bytes[8 + rng() % (bytes.size() - 8)] ^= static_cast<uint8_t>(1 + rng() % 255);
        // Every third round is also cut short, by at least one byte and at most down to the
        // signature.
        if (round % 3 == 0) bytes.resize(8 + rng() % (bytes.size() - 8));
        PngResult r = DecodePng(bytes);
        if (!r) {
            ++rejected;
            EXPECT_FALSE(r.error.empty());
        } else {
            EXPECT_EQ(r.texture->width() * r.texture->height(), 24 * 24);
        }
    }
    EXPECT_GT(rejected, 300) << "checksums catch nearly every change";
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test an empty folder named after the process and the test, so that tests running side
// by side do not share files.
struct PngFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ts_png_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A test may have taken write permission off the folder, and its entries cannot be deleted
        // until that is given back.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Counts direct entries, hidden ones included, so a leftover dot file shows up.
    size_t EntryCount() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
};

TEST_F(PngFiles, SaveThenLoadAndReplaceAtomically) {
    const fs::path file = dir / "1Livery.png";
    std::string error;
    ASSERT_TRUE(SavePngFileAtomic(file, Sample(8, 8), &error)) << error;
    // The second picture has another size, so the load below can tell the new content from the
    // old.
    ASSERT_TRUE(SavePngFileAtomic(file, Sample(4, 4), &error)) << error;
    PngResult loaded = LoadPngFile(file);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_TRUE(loaded.texture->SamePixels(Sample(4, 4)));
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file left behind";
}

TEST_F(PngFiles, AFailedSaveLeavesTheOldFileAndNoLitter) {
    // Renaming over a folder fails even for root: the "old file" there stays as it was.
    const fs::path folder_in_the_way = dir / "Livery.png";
    fs::create_directory(folder_in_the_way);
    std::string error;
    EXPECT_FALSE(SavePngFileAtomic(folder_in_the_way, Sample(4, 4), &error));
    EXPECT_NE(error.find("Livery.png"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder_in_the_way));
    EXPECT_EQ(EntryCount(), 1u);

    // Permission bits do not hold root back, so the rest would fail there; the folder case above
    // works for any user and therefore comes first.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path file = dir / "2Livery.png";
    ASSERT_TRUE(SavePngFileAtomic(file, Sample(8, 8), &error)) << error;
    // Without write permission no entry can be created or renamed in the folder, while the
    // existing file stays readable.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SavePngFileAtomic(file, Sample(4, 4), &error));
    EXPECT_FALSE(error.empty());
    fs::permissions(dir, fs::perms::owner_all);
    PngResult old = LoadPngFile(file);
    ASSERT_TRUE(old) << old.error;
    EXPECT_TRUE(old.texture->SamePixels(Sample(8, 8)));
}

TEST_F(PngFiles, LoadReadsOnlyRegularFilesUnderTheCap) {
    const fs::path file = dir / "big.png";
    ASSERT_TRUE(SavePngFileAtomic(file, Sample(64, 64)));
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a loader
    // that simply opened it would hang.
    const fs::path fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path path;
        size_t cap;
        const char* message;
    } cases[] = {
        {"missing", dir / "none.png", kMaxPngFileBytes, "No such file"},
        {"a folder", dir, kMaxPngFileBytes, "not a regular file"},
        {"a pipe (must not block)", fifo, kMaxPngFileBytes, "not a regular file"},
        {"over the size cap", file, 100, "larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        PngResult r = LoadPngFile(c.path, c.cap);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.path.filename().string()), std::string::npos) << c.what << ": " << r.error;
    }
}

// A save killed between its temporary file and the rename leaves a hidden file; the next start
// removes those and nothing else.
TEST_F(PngFiles, AbandonedTemporaryFilesAreRemovedAndNothingElse) {
    ASSERT_TRUE(SavePngFileAtomic(dir / "Livery_42.png", Sample(4, 4)));
    for (const char* name : {".Livery_42.png.a1B2c3", ".Livery_05.png.XXXXXX"}) WriteFile(dir / name, "half");
    // Each name misses one part of the pattern: no .png, another extension, no leading dot, no
    // suffix.
    for (const char* name : {".hidden", ".notes.txt.a1B2c3", "Livery_43.png.a1B2c3", ".Livery_42.png"})
        WriteFile(dir / name, "keep");
    // The name fits the pattern, but a link is not a regular file and must stay. Its target does
    // not exist.
    fs::create_symlink(dir / "elsewhere", dir / ".Livery_44.png.zzzzzz");
    EXPECT_EQ(RemoveAbandonedTempFiles(dir), 2);
    EXPECT_FALSE(fs::exists(dir / ".Livery_42.png.a1B2c3"));
    EXPECT_TRUE(fs::exists(dir / "Livery_42.png"));
    // The saved picture, the four files marked keep and the link make six.
    EXPECT_EQ(EntryCount(), 6u);
    EXPECT_EQ(RemoveAbandonedTempFiles(dir / "missing"), 0);
}

}  // namespace
}  // namespace ts
