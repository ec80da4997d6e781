/*
 * Checks the generated sound effects as a set: each has its listed name, format and length, loops
 * close without a click, no two are alike, and generation repeats exactly. The measuring tests
 * share the clips in Made, while the determinism test generates each sound again to compare with
 * them. The remaining tests go through LoadSound and an engine's resources, where each engine
 * keeps its own single copy of a sound.
 */
#include "assets/audio/sound_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/audio/clip_analysis.h"
#include "assets/audio/sound_tools.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// Generates all the sounds on the first call and hands out the same map afterwards. The map is
// never freed, so no destructor runs at exit. It is const but the clips it points to are not, so a
// test that changed one would affect the others.
const std::map<SoundId, std::shared_ptr<AudioClip>>& Made() {
    static const auto* made = [] {
        auto* m = new std::map<SoundId, std::shared_ptr<AudioClip>>;
        for (const SoundInfo& info : AllSounds()) (*m)[info.id] = MakeSound(info.id);
        return m;
    }();
    return *made;
}

TEST(SoundLibraryTest, EveryPromisedSoundExistsWithItsLengthAndIsClean) {
    for (const char* name :
         {"EngineIdle", "EngineHigh", "Horn", "ButtonClick", "Buy", "Fit", "NotEnoughMoney", "Spray",
          "Crash1", "Crash2", "Crash3", "Skid", "Rain", "CityAmbience", "Wind", "Splash", "CountdownBeep",
          "CountdownGo"})
        EXPECT_TRUE(FindSound(name)) << name;
    std::set<std::string_view> names;
    for (const SoundInfo& info : AllSounds()) {
        // insert() reports false in `second` when the name is already there.
        EXPECT_TRUE(names.insert(info.name).second) << info.name << " twice";
        EXPECT_EQ(FindSound(info.name), info.id);
        const AudioClip& clip = *Made().at(info.id);
        EXPECT_EQ(clip.name, info.name);
        EXPECT_EQ(clip.sampleRate(), kSoundRate);
        EXPECT_EQ(clip.channels(), info.channels) << info.name;
        EXPECT_EQ(clip.samples(), FramesFor(info.seconds)) << info.name;
        float peak = 0.f;
        for (float s : clip.data()) {
            ASSERT_TRUE(std::isfinite(s)) << info.name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LT(peak, 1.f) << info.name;
        EXPECT_GT(peak, 0.3f) << info.name << " is nearly silent";
    }
}

TEST(SoundLibraryTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    for (const SoundInfo& info : AllSounds()) {
        if (!info.loop) continue;
        const AudioClip& clip = *Made().at(info.id);
        const Seam seam = MeasureSeam(clip);
        EXPECT_LE(seam.jump, seam.typical) << info.name << ": the seam stands out from the sound";
        // A tenth of a second holds a few firings of even the idling engine.
        const int window = kSoundRate / 10;
        const float head = MeasureLevels(clip, 0, window).rms;
        const float tail = MeasureLevels(clip, clip.samples() - window, window).rms;
        // Six decibels is about a factor of two in level, in either direction.
        EXPECT_LT(std::fabs(Decibels(head) - Decibels(tail)), 6.f)
            << info.name << ": the level jumps at the seam";
        EXPECT_LT(std::fabs(MeasureLevels(clip).dc), 0.002f) << info.name;
    }
}

TEST(SoundLibraryTest, SoundsAreDistinctFromEachOther) {
    struct Print {
        std::string_view name;
        float centroid;
        float seconds;
        std::vector<float> envelope;
    };
    std::vector<Print> prints;
    for (const SoundInfo& info : AllSounds()) {
        const AudioClip& clip = *Made().at(info.id);
        // Sixteen envelope values for every clip, whatever its length, so that any two can be
        // correlated point by point.
        prints.push_back({info.name, SpectralCentroid(clip), clip.length(), RmsEnvelope(clip, 16)});
    }
    // Compares the shape of two envelopes regardless of their loudness: 1 means the same shape.
    // The tiny term keeps the division defined for an envelope of zeros, which then gives 0.
    auto correlation = [](const std::vector<float>& a, const std::vector<float>& b) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
        return ab / std::sqrt(aa * bb + 1e-20);
    };
    for (size_t i = 0; i < prints.size(); ++i)
        for (size_t j = i + 1; j < prints.size(); ++j) {
            const Print& a = prints[i];
            const Print& b = prints[j];
            // Adds octaves between the centroids, doublings between the lengths and the difference
            // in envelope shape. With equal centroid and shape, lengths of 1.0 and 1.1 seconds
            // give log2(1.1), about 0.14, and fail; 1.0 and 1.2 give about 0.26 and pass.
            const double distance = std::fabs(std::log2(a.centroid / b.centroid)) +
                                    std::fabs(std::log2(a.seconds / b.seconds)) +
                                    (1.0 - correlation(a.envelope, b.envelope));
            EXPECT_GT(distance, 0.15) << a.name << " and " << b.name << " sound alike";
        }
}

TEST(SoundLibraryTest, TheHighRevEngineRunsFasterAndBrighterThanTheIdle) {
    // The spectral centroid stands for brightness: the high engine's must be more than one and a
    // half times the idle's.
    EXPECT_GT(SpectralCentroid(*Made().at(SoundId::EngineHigh)),
              1.5f * SpectralCentroid(*Made().at(SoundId::EngineIdle)));
}

TEST(SoundLibraryTest, GenerationIsDeterministic) {
    for (const SoundInfo& info : AllSounds())
        EXPECT_EQ(MakeSound(info.id)->data(), Made().at(info.id)->data()) << info.name;
}

TEST(SoundLibraryTest, TheEngineKeepsOneCopyOfEachSound) {
    Engine engine;
    auto first = LoadSound(engine, SoundId::Buy);
    ASSERT_TRUE(first);
    // These compare pointers, not samples: loading by id, by name or straight from the resources
    // must give the very same clip.
    EXPECT_EQ(LoadSound(engine, SoundId::Buy), first);
    EXPECT_EQ(LoadSound(engine, "Buy"), first);
    EXPECT_EQ(engine.resources().Load<AudioClip>("Buy"), first);
    Engine other;
    // `first` is still held here, so a new clip cannot land on its address and pass for the same
    // one.
    EXPECT_NE(LoadSound(other, SoundId::Buy), first) << "each engine has its own resources";
}

TEST(SoundLibraryTest, AnUnknownSoundIsRefusedWithAReason) {
    Engine engine;
    LogCapture log;
    EXPECT_EQ(LoadSound(engine, "Kazoo"), nullptr);
    // Differs from the real name "Buy" only in its capital.
    EXPECT_FALSE(FindSound("buy")) << "names are exact";
    EXPECT_TRUE(log.Contains("no sound named 'Kazoo'"));
}

}  // namespace
}  // namespace ts
