/*
 * Checks the sound cache on disk, both directly through SoundCache and through an engine whose
 * LoadSound uses it. The repair and warm-start tests fill a folder with one engine, open a second
 * engine on the same folder and compare what it hears with freshly made sounds. An entry that
 * cannot be used must lead back to generated samples, so that it costs time but does not change
 * the sound. Each test has its own temporary folder, so no entry carries over from one to another.
 */
#include "assets/audio/sound_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/audio/sound_library.h"
#include "assets/audio/sound_tools.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;


// An engine with its save folder's sound cache, as the game sets one up.
struct CachedEngine {
    // The cache is attached in the constructor, so it is in place before a test can load a sound
    // from this engine.
    explicit CachedEngine(const std::filesystem::path& folder, bool headless = true) : engine(Config(headless)) {
        UseSoundCache(engine, folder);
    }
    // Static because it runs in the initialiser of `engine`, before the object is complete.
    static EngineConfig Config(bool headless) {
        EngineConfig config{1};
        config.headless = headless;
        return config;
    }
    Engine engine;
};

TEST(SoundCache, KeepsASoundExactlyAndReadsItBackOnlyInItsOwnFormat) {
    TempDir dir;
    const SoundCache cache(dir / "Cache");
    // Copied, because the clip is a temporary that may be gone at the end of this statement.
    const std::vector<float> samples = MakeSound(SoundId::Fit2)->data();
    const int frames = static_cast<int>(samples.size());
    ASSERT_TRUE(cache.Write("Fit2", kSoundRate, 1, samples));
    EXPECT_EQ(cache.Read("Fit2", kSoundRate, 1, frames), samples);
    // The mask drops the set-id and sticky bits, which can come from the parent folder; what
    // remains must give access to the owner alone.
    EXPECT_EQ(std::filesystem::status(dir / "Cache").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    LogCapture log;
    EXPECT_FALSE(cache.Read("Fit2", kSoundRate, 1, frames - 1));
    EXPECT_FALSE(cache.Read("Fit2", 22050, 1, frames));
    // Two channels of half the frames hold as many samples as the entry does, so the size alone
    // could not refuse this read.
    EXPECT_FALSE(cache.Read("Fit2", kSoundRate, 2, frames / 2));
    EXPECT_FALSE(cache.Read("Fit3", kSoundRate, 1, frames)) << "another sound";
}

TEST(SoundCache, AnEntryThatDoesNotAgreeIsMadeAgainWithOneLogLine) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*spoil)(const std::filesystem::path& entry, const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"torn", [](const auto& entry, const auto&) { std::filesystem::resize_file(entry, 1000); }},
        {"a flipped sample byte",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             // Flips one bit and keeps the file's length, so only a check of the contents can
             // notice it.
             bytes[bytes.size() / 2] ^= 0x10;
             WriteBytes(entry, bytes);
         }},
        {"another generator version",
         [](const auto&, const auto& folder) {
             // The samples are right and the entry is well formed; only the version it was written
             // under differs.
             const SoundCache older(folder, kSoundGeneratorVersion + 1);
             older.Write("Buy", kSoundRate, 1, MakeSound(SoundId::Buy)->data());
         }},
        {"not a cached sound",
         [](const auto& entry, const auto&) {
             std::string bytes = ReadBytes(entry);
             bytes[0] = 'X';
             WriteBytes(entry, bytes);
         }},
        {"a link to a sound entry elsewhere",
         [](const auto& entry, const auto& folder) {
             // The link's target is a complete, valid entry, so being a link is the only thing
             // wrong with it.
             std::filesystem::rename(entry, folder / "elsewhere");
             std::filesystem::create_symlink(folder / "elsewhere", entry);
         }},
    };
    const std::vector<float> made = MakeSound(SoundId::Buy)->data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path folder = dir / "Cache";
        {
            // This engine is headless and makes a sound only when it is read, so the data() call
            // is what fills the cache. The inner scope ends the engine before its entry is spoilt.
            CachedEngine first(folder);
            (void)LoadSound(first.engine, SoundId::Buy)->data();
        }
        const std::filesystem::path entry = SoundCache(folder).PathFor("Buy");
        ASSERT_TRUE(std::filesystem::is_regular_file(entry));
        c.spoil(entry, folder);

        // Opened after the spoiling, so that only what the second engine logs is counted.
        LogCapture log;
        CachedEngine second(folder);
        EXPECT_EQ(LoadSound(second.engine, SoundId::Buy)->data(), made);
        int lines = 0;
        for (const std::string& line : log.Lines()) lines += line.find("Buy") != std::string::npos;
        EXPECT_EQ(lines, 1);
        // Written again, sound, and as a plain file where the link was.
        EXPECT_FALSE(std::filesystem::is_symlink(entry));
        // Read through a fresh SoundCache, which shows that the repair reached the disk and not
        // just the engine's clip.
        EXPECT_EQ(SoundCache(folder).Read("Buy", kSoundRate, 1, static_cast<int>(made.size())), made);
    }
}

TEST(SoundCache, AFolderThatIsALinkIsRefusedAndNothingIsWrittenThrough) {
    TempDir dir;
    std::filesystem::create_directory(dir / "outside");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "Cache");
    LogCapture log;
    CachedEngine game(dir / "Cache");
    // Refusing the folder must not cost the player the sound: it is generated as if there were no
    // cache.
    EXPECT_EQ(LoadSound(game.engine, SoundId::Horn)->data(), MakeSound(SoundId::Horn)->data());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    EXPECT_TRUE(log.Contains("sound cache"));
}

TEST(SoundCache, AWarmStartHearsWhatAColdStartMadeWhetherMadeAheadOrOnFirstMix) {
    TempDir dir;
    std::vector<std::vector<float>> made;
    for (const SoundInfo& info : AllSounds()) made.push_back(MakeSound(info.id)->data());
    // Asks for all the clips first and reads their samples in a second pass, so workers can be
    // busy with many sounds at once. The lengths are checked before any samples are read, so they
    // must be known without them. The results keep the order of AllSounds, which lets them be
    // compared with `made` directly.
    auto heard = [](Engine& engine) {
        std::vector<std::shared_ptr<AudioClip>> clips;
        for (const SoundInfo& info : AllSounds()) {
            clips.push_back(LoadSound(engine, info.id));
            EXPECT_EQ(clips.back()->samples(), FramesFor(info.seconds)) << info.name;
        }
        std::vector<std::vector<float>> out;
        for (const auto& clip : clips) out.push_back(clip->data());
        return out;
    };
    {
        // Windowed: the workers start on every sound as it is asked for.
        CachedEngine cold(dir / "Cache", /*headless=*/false);
        EXPECT_EQ(heard(cold.engine), made);
    }
    LogCapture log;
    // Headless by default, so this engine takes the path where each sound is fetched on its first
    // read, while the cold one had workers.
    CachedEngine warm(dir / "Cache");
    EXPECT_EQ(heard(warm.engine), made);
    EXPECT_TRUE(log.Lines().empty()) << "every entry was sound";
}

TEST(SoundLibraryTest, AHeadlessRunMakesNoSoundUntilItIsRead) {
    TempDir dir;
    CachedEngine game(dir / "Cache");
    auto clip = LoadSound(game.engine, SoundId::CityAmbience);
    EXPECT_TRUE(clip->samplesDeferred());
    // Nothing here calls data(), so no samples were made and there is nothing to store.
    EXPECT_FALSE(std::filesystem::exists(SoundCache(dir / "Cache").PathFor("CityAmbience")));
}

}  // namespace
}  // namespace ts
