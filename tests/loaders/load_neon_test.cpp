/*
 * Checks how a car's neon pulses between black and its stored colour. Each test writes a colour or
 * a pulse speed to the store, boots a scene with one projector and its loader, and then runs fixed
 * frames. The results are read from the material the projector uses: its colour shows the pulse,
 * and its version shows whether anything was written at all.
 */
#include "loaders/load_neon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/projector.h"

namespace ts {
namespace {

using keys::Channel;

constexpr int kCar = 4;
constexpr float kDt = 1.f / 50;

// Kept apart from the gtest fixture so that one test can build a new scene for each of several
// speeds.
struct NeonScene {
    Engine engine{EngineConfig{2}};
    std::shared_ptr<Material> neon = std::make_shared<Material>(shaders::kProjector);
    uint64_t version_at_boot = 0;

    void StoreNeon(Color c) {
        engine.store().WriteFloat(keys::NeonColor(kCar, Channel::R), c.r);
        engine.store().WriteFloat(keys::NeonColor(kCar, Channel::G), c.g);
        engine.store().WriteFloat(keys::NeonColor(kCar, Channel::B), c.b);
    }
    void Boot() {
        engine.scenes().Register({"Road", [this](Scene& s) {
                                      GameObject& projector = s.CreateObject("NeonProjector");
                                      projector.AddComponent<Projector>().material = neon;
                                      auto& loader = s.CreateObject("Car").AddComponent<LoadNeon>();
                                      loader.Neon = &projector;
                                      loader.CarNumber = kCar;
                                  }});
        EXPECT_TRUE(engine.Boot("Road"));
        // Taken after booting, so that writes made while the scene was set up do not count as the
        // loader's pulse.
        version_at_boot = neon->version();
    }
    // The red channel shown after each of `frames` frames.
    std::vector<float> Reds(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kDt);
            out.push_back(neon->GetColor(props::kColor).r);
        }
        return out;
    }
};

struct LoadNeonTest : ::testing::Test, NeonScene {};

// A steady neon: the loader touches nothing, whatever colour is stored.
TEST(LoadNeonSteadyTest, NoPositiveSpeedLeavesTheNeonAlone) {
    for (std::optional<float> speed :
         {std::optional<float>{}, std::optional<float>{0.f}, std::optional<float>{-2.f}}) {
        // The 999 only labels the case in which no speed is stored.
        SCOPED_TRACE(speed ? *speed : 999.f);
        NeonScene n;
        n.StoreNeon({1.f, 0.5f, 0.f, 1.f});
        if (speed) n.engine.store().WriteFloat(keys::PulseSpeed(kCar), *speed);
        n.Boot();
        n.Reds(30);
        // The version would also give away a write that happened to leave the colour the same.
        EXPECT_EQ(n.neon->version(), n.version_at_boot);
    }
}

// Speed 0.5: from dark up to the stored colour over about two seconds, then back down over two.
TEST_F(LoadNeonTest, HalfSpeedRisesThenFallsInAboutTwoSecondsEach) {
    StoreNeon({0.8f, 0.4f, 0.2f, 1.f});
    engine.store().WriteFloat(keys::PulseSpeed(kCar), 0.5f);
    Boot();
    const std::vector<float> reds = Reds(300);  // six seconds
    EXPECT_LT(reds[0], 0.05f);                  // it rises first
    // Looks at the first 3 s only, since a whole cycle takes about 4 s and the next peak must not
    // be picked. Index 0 is the state after one frame, so index 99 means 100 / 50 = 2 s, hence the
    // + 1 below.
    const size_t peak = std::max_element(reds.begin(), reds.begin() + 150) - reds.begin();
    EXPECT_NEAR((peak + 1) * kDt, 2.f, 0.1f);
    EXPECT_NEAR(reds[peak], 0.8f, 0.02f);
    // Measured from peak to trough, both as indexes, so no + 1 is needed here.
    const size_t trough = std::min_element(reds.begin() + peak, reds.begin() + peak + 150) - reds.begin();
    EXPECT_NEAR((trough - peak) * kDt, 2.f, 0.1f);
    EXPECT_NEAR(reds[trough], 0.f, 0.02f);
    EXPECT_GT(reds[trough + 50], 0.1f);  // and round again
    const Color shown = neon->GetColor(props::kColor);
    // Green was stored as half of red (0.4 and 0.8), and dimming must keep that ratio, whatever
    // the brightness in the last frame.
    EXPECT_NEAR(shown.g, shown.r * 0.5f, 1e-5f);
    EXPECT_EQ(shown.a, 1.f);
}

// No colour is stored, so the pulse runs between black and black. The colour cannot show that the
// loader is working, but the rising version can.
TEST_F(LoadNeonTest, ABlackNeonWithAPulseWritesBlackEveryFrame) {
    engine.store().WriteFloat(keys::PulseSpeed(kCar), 3.f);
    Boot();
    for (int i = 0; i < 60; ++i) {
        const uint64_t before = neon->version();
        engine.Frame(kDt);
        ASSERT_GT(neon->version(), before) << "frame " << i;
        ASSERT_EQ(neon->GetColor(props::kColor), (Color{0.f, 0.f, 0.f, 1.f}));
    }
}

}  // namespace
}  // namespace ts
