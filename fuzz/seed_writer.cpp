// Writes the binary seeds of the fuzz corpora: PNG files of each colour type (our encoder's RGBA
// ones and hand-built grey, palette, 16-bit and interlaced ones), real save files and ghosts.
//   fuzz_seed_writer CORPUS_ROOT     (fills CORPUS_ROOT/png, CORPUS_ROOT/store and CORPUS_ROOT/ghost)
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/ghost_file.h"
#include "platform/core/crc32.h"
#include "platform/core/log.h"
#include "platform/render/png_codec.h"
#include "platform/store/persistent_store.h"

namespace {

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream also tests false when the open failed, so the open needs no check of its own.
    if (!out) {
        std::fprintf(stderr, "fuzz_seed_writer: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Most significant byte first, as PNG lengths and checksums need: 258 becomes 00 00 01 02.
void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone while the CRC covers type and body, hence the joined copy. An
// empty body still makes 12 bytes: length, type and CRC. The type must have four characters.
void Chunk(Bytes& png, const char* type, const Bytes& body) {
    Put32(png, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    Put32(png, ts::Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: valid for any decoder and needs no compressor.
Bytes StoredZlib(const Bytes& raw) {
    // The zlib header for deflate data. Read as one number it must divide by 31: 0x7801 is 30721,
    // or 31 times 991.
    Bytes z = {0x78, 0x01};
    size_t at = 0;
    // The test comes last so that empty input still gets the one final block a stream must have.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become one block of 65535 and a last
        // one of 4465.
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + n == raw.size();
        // The lowest bit marks the final block and the next two, both zero, mean stored. The
        // length then starts on the next whole byte.
        z.push_back(last ? 1 : 0);
        // Low byte first, unlike Put32, then the same length with its bits flipped: 5 is written
        // as 05 00 FA FF.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which ends a zlib stream. A single byte 5 makes both
    // sums 6, written as 00 06 00 06.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

// Rows with filter byte 0; `extra` chunks (PLTE, tRNS) go before the data.
Bytes HandBuiltPng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace, size_t row_bytes,
                   const std::vector<std::pair<const char*, Bytes>>& extra) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    // These five bytes bring the header to its fixed 13. The two zeros are the compression and
    // filter methods.
    ihdr.insert(ihdr.end(), {depth, colour, 0, 0, interlace});
    Chunk(png, "IHDR", ihdr);
    for (const auto& [type, body] : extra) Chunk(png, type, body);
    Bytes raw;
    // Interlaced pictures need more rows (one set per pass); a generous count of rows is enough
    // for a seed, since a decoder may stop early or reject extra data.
    uint32_t rows = interlace ? h * 2 : h;
    for (uint32_t y = 0; y < rows; ++y) {
        raw.push_back(0);
        // The cast wraps at 256, so the pattern varies along and down the picture: in row 0, x = 7
        // gives 259, stored as 3.
        for (size_t x = 0; x < row_bytes; ++x) raw.push_back(static_cast<uint8_t>(x * 37 + y * 11));
    }
    Chunk(png, "IDAT", StoredZlib(raw));
    Chunk(png, "IEND", {});
    return png;
}

void PngSeeds(const std::filesystem::path& dir) {
    auto encode = [](int w, int h) {
        ts::Texture t(w, h);
        auto px = t.MutablePixels();
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 13);
        return ts::EncodePng(t);
    };
    WriteFile(dir / "rgba_1x1.seed", encode(1, 1));
    WriteFile(dir / "rgba_16x16.seed", encode(16, 16));
    WriteFile(dir / "rgba_7x3.seed", encode(7, 3));
    // Four RGB entries: red, green, blue and white. The tRNS chunk below gives alpha for the first
    // two, and entries it leaves out count as opaque.
    Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The argument before the extra chunks is the row size, which must fit width, channels and
    // depth, rounded up to whole bytes: nine 1-bit pixels take 2, five 4-bit ones 3, and three
    // 16-bit RGB ones 18.
    WriteFile(dir / "grey8_4x4.seed", HandBuiltPng(4, 4, 8, 0, 0, 4, {}));
    WriteFile(dir / "grey1_9x2.seed", HandBuiltPng(9, 2, 1, 0, 0, 2, {}));
    WriteFile(dir / "palette4_5x5.seed",
              HandBuiltPng(5, 5, 4, 3, 0, 3, {{"PLTE", palette}, {"tRNS", {0, 128}}}));
    WriteFile(dir / "rgb16_3x3.seed", HandBuiltPng(3, 3, 16, 2, 0, 18, {}));
    WriteFile(dir / "grey_alpha8_4x2.seed", HandBuiltPng(4, 2, 8, 4, 0, 8, {}));
    WriteFile(dir / "rgb8_interlaced_8x8.seed", HandBuiltPng(8, 8, 8, 2, 1, 24, {}));
}

void StoreSeeds(const std::filesystem::path& dir) {
    // mkdtemp fills in the X's in place, so it needs a writable string, and the folder's real name
    // is known only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "ts-seed-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::exit(1);
    const std::filesystem::path scratch = pattern;
    auto make = [&](const char* name, auto fill) {
        std::filesystem::path save = scratch / name;
        {
            // The inner block destroys the store before the copy below, so the file is not copied
            // while this store still has it open.
            ts::StoreOpenResult opened = ts::PersistentStore::Open(save);
            if (!opened.store) std::exit(1);
            fill(*opened.store);
            opened.store->Flush();
        }
        // Without the overwrite option a second run into the same corpus would throw on the
        // existing seed.
        std::filesystem::copy_file(save / "store.sqlite", dir / (std::string(name) + ".seed"),
                                   std::filesystem::copy_options::overwrite_existing);
    };
    make("empty", [](ts::PersistentStore&) {});
    make("garage", [](ts::PersistentStore& s) {
        s.WriteInt("Money", 45000);
        s.WriteInt("CarSelected", 2);
        s.WriteInt("2CarUnlocked", 1);
        s.WriteFloat("1RedMat", 0.8f);
        s.WriteString("Plate_Text1", "TS 42");
        // The explicit length keeps the leading zero byte, which would otherwise end the text at
        // once. The other two bytes are not valid UTF-8.
        s.WriteString("Odd", std::string("\0\xff\xfe", 3));
    });
    std::filesystem::remove_all(scratch);
}

}  // namespace

// A short run round a bend, and the same run with a jump in it.
void GhostSeeds(const std::filesystem::path& dir) {
    ts::GhostRun run;
    run.track = "Track1";
    run.car = 2;
    run.course = ts::CourseFingerprint("SSRSSRSSRSSR");
    // Twelve samples 0.05 s apart end at 0.55 s, one step before the finish time of 0.6 set below.
    for (int i = 0; i < 12; ++i) {
        ts::DriveSample s;
        s.time = 0.05f * static_cast<float>(i);
        // Time doubles as the angle in radians on a circle of radius 30: at 0.5 s the car is near
        // x 14.4, z 26.3, turned by the same 0.5 about the vertical axis.
        s.position = {std::sin(s.time) * 30.f, 0.02f, std::cos(s.time) * 30.f};
        s.rotation = glm::angleAxis(s.time, glm::vec3(0.f, 1.f, 0.f));
        for (ts::WheelPose& w : s.wheels) w = {0.33f, 8.f, 60.f * s.time};
        s.intent.throttle = 1.f;
        s.brakeLights = i > 9;
        run.recording.samples.push_back(s);
    }
    run.finishTime = 0.6f;
    WriteFile(dir / "bend.seed", ts::EncodeGhost(run));
    // Only sample 6, at 0.3 s, is flagged and moved, so sample 7 is back on the bend. The first
    // file is already written and keeps the smooth run.
    run.recording.samples[6].jump = true;
    run.recording.samples[6].position.x += 40.f;
    WriteFile(dir / "jump.seed", ts::EncodeGhost(run));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_ROOT\n");
        return 2;
    }
    ts::Log::SetEcho(false);
    const std::filesystem::path root = argv[1];
    // WriteFile and the store copy create no folders, so these must exist first. Folders left from
    // an earlier run are fine.
    std::filesystem::create_directories(root / "png");
    std::filesystem::create_directories(root / "store");
    std::filesystem::create_directories(root / "ghost");
    PngSeeds(root / "png");
    StoreSeeds(root / "store");
    GhostSeeds(root / "ghost");
    return 0;
}
