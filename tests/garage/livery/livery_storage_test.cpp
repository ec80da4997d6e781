/*
 * Drives saving and loading of livery files through a booted painter and checks the outcome on
 * disk, in the store and on the car's materials. Saving spans several frames and a worker, so the
 * tests step time with Seconds before they look. In the cases below a file is named by car and
 * slot, and the store holds 99 plus the slot under the car's key: slot 2 of car 1 is Livery_12.png
 * and 101. Helpers at the top forge damaged files for the loader to refuse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/render/png_codec.h"
#include "tests/garage/livery/painter_scene.h"

namespace ts {
namespace {

using testing_livery::PainterScene;

// The bitwise CRC-32 that PNG chunks use: it starts from all ones, takes the low bit first and
// inverts the result. It is slow without a table, but its input here is 17 bytes.
uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims `width` x `height`, with a correct checksum, so only the size
// limits stand between it and a huge allocation.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    // Starts from a valid 8 x 8 picture so that everything but the patched header is well formed.
    std::vector<uint8_t> png = EncodePng(Texture(8, 8, colors::kWhite));
    auto put = [&](size_t at, uint32_t v) {
        // PNG stores numbers with the high byte first: 100000 becomes 00 01 86 A0.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);  // 8 signature + 4 length + 4 "IHDR"
    put(20, height);
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, and is
    // stored right behind them at 29. It has to be computed after both sizes are in place.
    put(29, Crc32(&png[12], 17));
    return png;
}

// Replaces any earlier content. The stream closes on return, so the bytes are on file before the
// painter is asked to load them. An empty vector leaves an empty file.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PainterScene, SaveToASlotStoresItBakesWritesAndShowsTheSavedLivery) {
    Boot();
    // The visible car is swapped by hand, because the bench shows car 0 and taps must hit car 1's
    // body.
    painter->CarBodies[0]->SetActive(false);
    painter->CarBodies[1]->SetActive(true);
    painter->SetCarSelected(1);
    Seconds(0.5f);
    // Without green the white decal stamps magenta, which differs from the car's green livery.
    painter->GreenDecalMaterial(0.f);
    Tap({0.3f, 0.3f});
    LogCapture log;
    painter->SaveLivery(2);
    EXPECT_EQ(engine.store().ReadInt("1Livery"), 0) << "stored only once the file is written";
    EXPECT_FALSE(painter->brushCursor->activeSelf());
    Seconds(0.25f);
    const std::filesystem::path file = folder / "Livery_12.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(engine.store().ReadInt("1Livery"), 101);
    EXPECT_TRUE(log.Contains("<color=orange>Saved Successfully!</color>" + file.string()));
    EXPECT_TRUE(painter->brushCursor->activeSelf());
    PngResult png = LoadPngFile(file);
    ASSERT_TRUE(png);
    EXPECT_EQ(png.texture->width(), testing_livery::kCanvasPixels);
    // Texture rows count from the top while v runs upwards, so the tap at v 0.3 lies at 0.7 of the
    // height: pixel (76, 179) of 256.
    const int x = static_cast<int>(0.3f * testing_livery::kCanvasPixels);
    const int y = static_cast<int>(0.7f * testing_livery::kCanvasPixels);
    EXPECT_EQ(png.texture->GetPixel32(x, y), (Rgba8{255, 0, 255, 255}));
    // A pixel far from the stamp holds the car's own livery, which shows that the bake includes
    // the background.
    EXPECT_EQ(png.texture->GetPixel32(5, 5), (Rgba8{0, 255, 0, 255}));
    Seconds(0.5f);  // 0.75 s: read back onto the car, "SAVED!" over "LOADED!"
    EXPECT_TRUE(message->gameObject().activeSelf());
    EXPECT_EQ(message->text, "SAVED!");
    EXPECT_EQ(painter->baseMaterial->mainTexture()->name, "Livery_12.png");
    Seconds(0.5f);
    // Once the saved file has been shown, the body wears the live canvas again and painting can go
    // on.
    EXPECT_EQ(bodies[1]->mainTexture(), painter->canvasTexture);
    Seconds(1.5f);
    EXPECT_FALSE(message->gameObject().activeSelf());
}

// The file is written on a worker while frames go on; leaving the painter before its outcome is
// taken (the garage closed mid-save) still finishes the file and stores the car's choice.
TEST_F(PainterScene, LeavingWhileASaveIsBeingWrittenKeepsTheFileAndTheChoice) {
    Boot();
    painter->CarBodies[0]->SetActive(false);
    painter->CarBodies[1]->SetActive(true);
    painter->SetCarSelected(1);
    Seconds(0.5f);
    Tap({0.3f, 0.3f});
    painter->SaveLivery(3);
    Seconds(0.2f);  // the bake: the file is now being written
    Frame();
    EXPECT_EQ(engine.store().ReadInt("1Livery"), 0) << "stored only once the file is written";
    // Only one frame follows the removal, so the painter cannot count on later frames to finish
    // the save. The file and the stored choice must already be there when the checks run.
    engine.activeScene().Destroy(painter->gameObject());
    Frame();
    const std::filesystem::path file = folder / "Livery_13.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(LoadPngFile(file));
    EXPECT_EQ(engine.store().ReadInt("1Livery"), 102);
}

TEST_F(PainterScene, BackReloadsTheWornSlotAndKeepsStampsPlacedSince) {
    Boot();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(SavePngFileAtomic(folder / "Livery_01.png", Texture(32, 32, Color{1.f, 1.f, 0.f, 1.f})));
    // 100 stands for slot 1, the yellow file just written, so back() has a slot to reload.
    engine.store().WriteInt("0Livery", 100);
    Tap({0.3f, 0.3f});
    painter->back();
    EXPECT_EQ(message->text, "LOADED!");
    Seconds(0.5f);
    EXPECT_EQ(painter->brushCounter, 1);
    // A spot away from the tap shows the reloaded yellow, while the stamp placed before the reload
    // still lies on top.
    EXPECT_EQ(LayerAt({0.8f, 0.2f}), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(LayerAt({0.3f, 0.3f}), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(engine.store().ReadInt("0Livery"), 100);
}

TEST_F(PainterScene, LoadOfAMissingFolderOrFileChangesNothing) {
    Boot();
    Seconds(0.5f);
    // An arbitrary marker: if either load stored a choice, the 7 would be gone.
    engine.store().WriteInt("0Livery", 7);
    painter->LoadLivery(3);  // no folder yet
    std::filesystem::create_directories(folder);
    LogCapture log;
    // The folder exists now, so this call fails on the file instead. The log is captured from here
    // on and must name that file.
    painter->LoadLivery(3);
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains("Livery_03.png"));
    EXPECT_EQ(engine.store().ReadInt("0Livery"), 7);
    EXPECT_EQ(painter->baseMaterial->mainTexture(), liveries[0]);
    EXPECT_FALSE(message->gameObject().activeSelf());
}

TEST_F(PainterScene, BadLiveryFilesNeverReplaceTheCarsLook) {
    Boot();
    Seconds(0.5f);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Livery_02.png";
    std::vector<uint8_t> good = EncodePng(Texture(64, 64, colors::kWhite));
    std::vector<uint8_t> hostile = good;
    // The first 40 bytes stay intact, which covers the 8-byte signature and the 25-byte header
    // chunk. The damage therefore hits what comes after a believable header.
    for (size_t i = 40; i < hostile.size(); i += 3) hostile[i] ^= 0x5a;
    // The last three cases are not regular files. A pipe without a writer would block a plain open
    // and the device link never runs out of bytes, so the loader has to turn them down without
    // reading to the end.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"empty", [&] { WriteBytes(file, {}); }},
        {"truncated",
         [&] {
             WriteBytes(file, {good.begin(), good.begin() + good.size() / 2});
         }},
        {"not a PNG", [&] { WriteBytes(file, std::vector<uint8_t>(500, 'x')); }},
        {"scrambled", [&] { WriteBytes(file, hostile); }},
        {"100000 x 100000 header", [&] { WriteBytes(file, PngClaiming(100000, 100000)); }},
        {"folder", [&] { std::filesystem::create_directory(file); }},
        {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    engine.store().WriteInt("0Livery", 3);
    for (const auto& c : cases) {
        // The previous case may have left a folder, a pipe or a link under this name. Removing the
        // link does not touch its target.
        std::filesystem::remove_all(file);
        c.make();
        // A fresh capture per case, so the message must come from this load and not from an
        // earlier one.
        LogCapture log;
        painter->LoadLivery(2);
        Seconds(0.5f);
        EXPECT_TRUE(log.Contains("keeps its livery")) << c.name;
        EXPECT_EQ(engine.store().ReadInt("0Livery"), 3) << c.name;
        EXPECT_EQ(painter->baseMaterial->mainTexture(), liveries[0]) << c.name;
        EXPECT_EQ(bodies[0]->mainTexture(), painter->canvasTexture) << c.name;
    }
    std::filesystem::remove_all(file);
}

TEST_F(PainterScene, AFailedWriteKeepsTheBakedCanvasAndSaysSo) {
    Boot();
    Seconds(0.5f);
    // A plain file where the livery folder should be: nothing can be created there.
    WriteBytes(folder, {1, 2, 3});
    Tap({0.3f, 0.3f});
    LogCapture log;
    painter->SaveLivery(4);
    // Covers the 0.2 s before the bake and a little more for the failed write to be noticed.
    Seconds(0.2f + 0.15f);
    EXPECT_TRUE(log.Contains("unsaved"));
    EXPECT_FALSE(painter->saving);
    // The stamp objects are gone but their pixels remain: the bake moved them into the background,
    // so a failed write loses no painting.
    EXPECT_EQ(LiveStamps(), 0);
    EXPECT_EQ(LayerAt({0.3f, 0.3f}), (Rgba8{255, 255, 255, 255}));
    Seconds(1.f);
    EXPECT_FALSE(message->gameObject().activeSelf());
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(engine.store().ReadInt("0Livery", -1), -1) << "a livery that was not saved is not the car's choice";
}

TEST_F(PainterScene, SlotsOutsideTheSixAreRefused) {
    Boot();
    engine.store().WriteInt("0Livery", 2);
    // The slots run from 0 to 5, so 6 and -1 are the nearest values outside on either side.
    painter->SaveLivery(6);
    painter->SaveLivery(-1);
    painter->LoadLivery(6);
    // Long enough for a save to run its course, so a wrongly accepted one would show up below.
    Seconds(1.f);
    EXPECT_EQ(engine.store().ReadInt("0Livery"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace ts
