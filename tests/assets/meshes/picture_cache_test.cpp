/*
 * Exercises the picture cache on disk and the textures whose pixels are made only when first read.
 * The recurring pattern is two sets of resources over one folder: the first draws a picture and
 * leaves an entry, the second must get the same pixels from that entry or draw them again. Freshly
 * made icons and liveries serve as the reference for what a read returns. A log capture is opened
 * after the set-up, so its lines belong to the step under test. The later tests cover worker
 * threads that are told to quit while pictures are still queued or half drawn.
 */
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/icon_textures.h"
#include "assets/meshes/livery_textures.h"
#include "assets/meshes/picture_cache.h"
#include "assets/meshes/picture_stop.h"
#include "platform/core/crc32.h"
#include "platform/core/log.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;


// An entry's header: 24 bytes of mark, version, size and sampling, then the stream's length and a
// CRC-32 of those 28 bytes and the stream.
constexpr size_t kHeaderBytes = 32;
// Makes a tampered entry agree with its own header again, so that a test reaches the checks behind
// the checksum. The length goes in first because it is part of the 28 bytes the CRC covers. The
// entry must hold at least the 32 header bytes, or the subtraction wraps round.
void Reseal(std::string& entry) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry.data());
    const uint32_t stored = static_cast<uint32_t>(entry.size() - kHeaderBytes);
    std::memcpy(entry.data() + 24, &stored, 4);
    // The CRC of the first 28 bytes seeds the CRC of the stream, which gives one checksum over
    // both while skipping the four bytes where it is stored.
    const uint32_t crc = Crc32({bytes + kHeaderBytes, stored}, Crc32({bytes, 28}));
    std::memcpy(entry.data() + 28, &crc, 4);
}

// Pixels alone are not enough here: the wrap mode and the mipmap setting must survive the trip
// through the file too.
TEST(PictureCache, KeepsAPictureWholeAndReadsItBack) {
    TempDir dir;
    const PictureCache cache(dir / "Cache");
    Texture drawn = MakeIcon(5);
    ASSERT_TRUE(cache.Write("Icon/Wheel", drawn));
    std::optional<Texture> kept = cache.Read("Icon/Wheel", kIconPixels, kIconPixels);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->SamePixels(drawn));
    EXPECT_EQ(kept->wrapMode, drawn.wrapMode);
    EXPECT_EQ(kept->mipmaps, drawn.mipmaps);
    // A picture asked for at another size is another entry.
    EXPECT_FALSE(cache.Read("Icon/Wheel", 64, 64));
    // Masking with perms::all leaves just the read, write and execute bits, so a set-group-ID or
    // sticky bit on the folder does not upset the comparison.
    EXPECT_EQ(std::filesystem::status(dir / "Cache").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

// Each case starts from a sound entry in a fresh folder, damages it in one way, and expects the
// next start to return the right icon, name it in one log line and replace the entry.
TEST(PictureCache, AnEntryThatDoesNotAgreeIsDrawnAgainWithOneLogLine) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer. They get the cache folder as well, for cases that need more than the
        // entry itself.
        void (*spoil)(const std::filesystem::path& entry, const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"torn in its stream",
         [](const auto& entry, const auto&) {
             // The header survives whole but now promises a longer stream than the file holds.
             std::filesystem::resize_file(entry, std::filesystem::file_size(entry) / 2);
         }},
        {"torn in its header", [](const auto& entry, const auto&) { std::filesystem::resize_file(entry, 20); }},
        {"a flipped stored byte",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             // The middle byte lies in the stream for an entry of 64 bytes or more, so the header
             // stays as written and the checksum no longer matches.
             bytes[bytes.size() / 2] ^= 0x10;
             WriteBytes(entry, bytes);
         }},
        {"a flipped stored byte behind a matching checksum",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             bytes[bytes.size() / 2] ^= 0x10;
             // With the checksum made to match, the damage has to be noticed when the stream is
             // unpacked or not at all.
             Reseal(bytes);
             WriteBytes(entry, bytes);
         }},
        {"a sound stream of another picture's length",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             // Sixteen bytes are four RGBA pixels, far fewer than an icon needs, though the stream
             // itself unpacks without error.
             const std::vector<uint8_t> pixels(16, 0xff);
             // compressBound gives the worst case for the buffer; compress2 then lowers packed to
             // the bytes really used, and just those are copied into the entry.
             uLongf packed = compressBound(pixels.size());
             std::vector<uint8_t> stream(packed);
             compress2(stream.data(), &packed, pixels.data(), pixels.size(), Z_BEST_SPEED);
             // Keeps the original header, so the entry still claims the icon's size while its
             // stream holds another amount of pixels.
             bytes.resize(kHeaderBytes);
             bytes.insert(bytes.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(packed));
             Reseal(bytes);
             WriteBytes(entry, bytes);
         }},
        {"another generator version",
         [](const auto& entry, const auto& folder) {
             // The entry is overwritten by a cache of a different generator version, and with icon
             // 0 instead of icon 5, so a reader that overlooked the version would return visibly
             // wrong pixels.
             const PictureCache older(folder, kPictureGeneratorVersion + 1);
             older.Write("Icon/Wheel", MakeIcon(0));
             (void)entry;
         }},
        {"not a cached picture",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             // Spoils the first byte of the mark. The entry is not resealed, so the checksum is
             // off as well.
             bytes[0] = 'X';
             WriteBytes(entry, bytes);
         }},
        {"a link to a sound picture elsewhere",
         [](const auto& entry, const auto& folder) {
             // The bytes reached through the link are still perfectly good, so the link itself is
             // the sole reason to refuse the entry.
             std::filesystem::rename(entry, folder / "elsewhere");
             std::filesystem::create_symlink(folder / "elsewhere", entry);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path folder = dir / "Cache";
        {
            // Asking for the texture is not enough to fill the cache, because it is handed out
            // undrawn; reading its pixels draws it and leaves the entry. The block ends the first
            // engine's resources before the file is damaged.
            Resources first;
            UsePictureCache(first, folder);
            (void)AssetTexture(first, "Icon/Wheel")->pixels();
        }
        const std::filesystem::path entry = PictureCache(folder).PathFor("Icon/Wheel", kIconPixels, kIconPixels);
        ASSERT_TRUE(std::filesystem::is_regular_file(entry));
        c.spoil(entry, folder);

        // Capturing starts after the damage is done, so anything logged while spoiling the entry
        // is not counted.
        LogCapture log;
        Resources second;
        UsePictureCache(second, folder);
        std::shared_ptr<Texture> picture = AssetTexture(second, "Icon/Wheel");
        EXPECT_TRUE(picture->SamePixels(MakeIcon(5)));
        int lines = 0;
        // Adds one for each line that mentions the picture. A second message about the same entry
        // would make the count 2 and fail the test.
        for (const std::string& line : log.Lines()) lines += line.find("Icon/Wheel") != std::string::npos;
        EXPECT_EQ(lines, 1);
        // Written again, sound, and as a plain file where the link was.
        EXPECT_FALSE(std::filesystem::is_symlink(entry));
        // Reads through a new cache object, so the result comes from the file and shows that the
        // redrawn picture was stored.
        std::optional<Texture> again = PictureCache(folder).Read("Icon/Wheel", kIconPixels, kIconPixels);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->SamePixels(MakeIcon(5)));
    }
}

TEST(PictureCache, EntriesOfTheEarlierRawFormatAreRemovedAtStart) {
    TempDir dir;
    const std::filesystem::path folder = dir / "Cache";
    const PictureCache cache(folder);
    ASSERT_TRUE(cache.Write("Icon/Wheel", MakeIcon(5)));
    // An old entry as a file: 32 header bytes and 64 x 64 pixels of 4 bytes, 16416 bytes in all,
    // zero apart from the mark copied in below.
    std::string raw(kHeaderBytes + 64 * 64 * 4, '\0');
    std::memcpy(raw.data(), "TSPICTR1", 8);
    WriteBytes(folder / "Livery-Plain-64x64.pic", raw);
    // Three bytes are shorter than the eight-byte mark, so the sweep also meets a file too small
    // to compare.
    WriteBytes(folder / "notes.pic", "TSP");  // not ours: left alone
    // The link leads to the very file that is to be removed. Afterwards it dangles, which is why
    // the check below uses is_symlink; exists would follow it and report false.
    std::filesystem::create_symlink(folder / "Livery-Plain-64x64.pic", folder / "linked.pic");
    LogCapture log;
    Resources res;
    // The sweep happens in this call, before a single picture has been asked for.
    UsePictureCache(res, folder);
    EXPECT_FALSE(std::filesystem::exists(folder / "Livery-Plain-64x64.pic"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.pic"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "linked.pic")) << "a link is never followed or touched";
    EXPECT_TRUE(cache.Read("Icon/Wheel", kIconPixels, kIconPixels)) << "a current entry stays";
    EXPECT_TRUE(log.Contains("removed 1 entries of an earlier format"));
}

TEST(PictureCache, AFolderThatIsALinkIsRefusedAndNothingIsWrittenThrough) {
    TempDir dir;
    std::filesystem::create_directory(dir / "outside");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "Cache");
    LogCapture log;
    Resources res;
    UsePictureCache(res, dir / "Cache");
    // Losing the cache must not lose the picture: it is drawn as if there were no cache.
    EXPECT_TRUE(AssetTexture(res, "Icon/Lock")->SamePixels(MakeIcon(16)));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    EXPECT_TRUE(log.Contains("picture cache"));
}

TEST(PictureCache, PackingAndUnpackingGiveUpForAQuitAndSayNothing) {
    TempDir dir;
    const PictureCache cache(dir / "Cache");
    const Texture livery = MakeLivery(2);
    const std::filesystem::path entry = cache.PathFor("Livery/Flames", 1024, 1024);
    // The flag is already set, so a stop guard built on it asks for a quit from its first moment.
    std::atomic<bool> quitting{true};
    LogCapture log;
    {
        // The guard applies for the length of this block. The same write succeeds below, once the
        // guard is gone, although the flag is still true.
        const PictureStop stop(quitting);
        EXPECT_FALSE(cache.Write("Livery/Flames", livery));
    }
    EXPECT_FALSE(std::filesystem::exists(entry));
    ASSERT_TRUE(cache.Write("Livery/Flames", livery)) << "kept once no quit is under way";
    // Remembered to show that the abandoned read neither rewrites nor replaces a sound entry.
    const auto written = std::filesystem::last_write_time(entry);
    {
        const PictureStop stop(quitting);
        EXPECT_FALSE(cache.Read("Livery/Flames", 1024, 1024));
    }
    EXPECT_TRUE(log.Lines().empty()) << "neither is a fault of the entry";
    EXPECT_EQ(std::filesystem::last_write_time(entry), written);
    EXPECT_TRUE(cache.Read("Livery/Flames", 1024, 1024)->SamePixels(livery));
}

TEST(PictureCache, AWarmStartReadsWhatAColdStartDrew) {
    TempDir dir;
    const std::vector<std::string> names = {"Livery/Flames", "LiverySwatch/Flames", "Category/Turbo", "Env/Asphalt"};
    // Copies the bytes out, so the results of the two engines can be compared independently of
    // their textures.
    auto pixels_of = [&](Resources& res) {
        std::vector<std::vector<uint8_t>> out;
        for (const std::string& name : names) {
            std::span<const uint8_t> p = AssetTexture(res, name)->pixels();
            out.emplace_back(p.begin(), p.end());
        }
        return out;
    };
    Resources cold;
    UsePictureCache(cold, dir / "Cache");
    // Queues the cold pictures ahead of the reads, so what reaches the cache may come from a
    // worker or from the reader.
    PrepareTextures(cold, names);
    const auto drawn = pixels_of(cold);
    Resources warm;
    UsePictureCache(warm, dir / "Cache");
    LogCapture log;
    EXPECT_EQ(pixels_of(warm), drawn);
    EXPECT_TRUE(log.Lines().empty()) << "every entry was sound";
    // Checked after the pixels were read, since the wrap mode belongs to the finished picture and
    // not to the placeholder.
    EXPECT_EQ(AssetTexture(warm, "Livery/Flames")->wrapMode, WrapMode::Clamp);
}

TEST(DeferredPictures, AreHandedOutUndrawnAndMadeOnceOnFirstRead) {
    Resources res;
    std::shared_ptr<Texture> livery = AssetTexture(res, "Livery/Checks");
    EXPECT_TRUE(livery->pixelsDeferred());
    // The size is known before anything is drawn, so a caller can lay out the texture without
    // forcing its pixels. The check comes before SamePixels, which does force them.
    EXPECT_EQ(livery->width(), 1024);
    EXPECT_EQ(LiveryTextures(res)[4], livery) << "the list hands out the same texture";
    EXPECT_TRUE(livery->SamePixels(MakeLivery(4)));
    EXPECT_FALSE(livery->pixelsDeferred());
    // The swatch is the same picture at the size the button shows.
    std::shared_ptr<Texture> swatch = AssetTexture(res, "LiverySwatch/Checks");
    EXPECT_TRUE(swatch->SamePixels(MakeLivery(4, kLiverySwatchPixels)));

    int made = 0;
    Texture lazy;
    // The maker counts its own calls. The size given here is the promise; the pixels and the wrap
    // mode come from the texture it returns.
    lazy.DeferPixels(2, 1, [&made] {
        ++made;
        Texture t(2, 1, colors::kWhite);
        t.wrapMode = WrapMode::Clamp;
        return t;
    });
    const Texture copy = lazy;  // a copy reads the pixels, so both hold them
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lazy.GetPixel32(1, 0), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(copy.wrapMode, WrapMode::Clamp);
    EXPECT_EQ(made, 1);
}

TEST(DeferredPictures, QueuedAheadMatchTheDrawnOnesAndAnEarlyQuitLeavesTheRest) {
    std::vector<std::string> names;
    for (int i = 0; i < kIconCount; ++i) names.push_back(std::string("Category/") + IconName(i));
    {
        Resources res;
        PrepareTextures(res, names);
        // It does not matter whether a worker has finished a picture, is busy with it or has not
        // begun: the reader must see the same pixels as a direct drawing.
        for (int i = 0; i < kIconCount; ++i)
            EXPECT_TRUE(AssetTexture(res, names[static_cast<size_t>(i)])->SamePixels(MakeCategoryPicture(i)))
                << names[static_cast<size_t>(i)];
    }
    // Gone before the workers are through: the pictures still undrawn are dropped, no hang.
    Resources quitting;
    // The test ends right after queueing, so the resources are destroyed with work outstanding.
    // Returning at all is the result being tested.
    PrepareTextures(quitting, AssetTextureNames());
}

TEST(DeferredPictures, AQuitMidDrawingKeepsNoUnfinishedPictureAndAReaderStillGetsItWhole) {
    TempDir dir;
    const int order[] = {3, 2, 6, 7, 9};  // the slowest liveries first
    std::vector<std::string> names;
    for (int i : order) names.push_back(std::string("Livery/") + LiveryName(i));
    // Declared outside the block so that the textures outlive the resources and workers that were
    // to fill them.
    std::vector<std::shared_ptr<Texture>> kept;
    {
        Resources res;
        UsePictureCache(res, dir / "Cache");
        PrepareTextures(res, names);
        for (const std::string& name : names) kept.push_back(AssetTexture(res, name));
    }  // the workers are stopped here, most likely inside the first livery
    LogCapture log;
    // Opened after the workers are gone, so the entries can no longer change while they are
    // compared.
    const PictureCache cache(dir / "Cache");
    for (size_t k = 0; k < names.size(); ++k) {
        // Whatever the workers left in the cache is whole; what they gave up was not written.
        if (std::optional<Texture> entry = cache.Read(names[k], 1024, 1024)) {
            EXPECT_TRUE(entry->SamePixels(MakeLivery(order[k]))) << names[k];
        }
        // A texture that outlived its engine reads as the whole picture, whether a worker made
        // it, gave it up or never began it.
        EXPECT_TRUE(kept[k]->SamePixels(MakeLivery(order[k]))) << names[k];
    }
    EXPECT_TRUE(log.Lines().empty()) << "no entry was torn or unfinished";
}

}  // namespace
}  // namespace ts
