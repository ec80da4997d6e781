/*
 * Covers what surrounds drawing rather than drawing itself: quality levels, prop thinning, fog,
 * scene-bound settings and frame captures. The first tests use plain objects and arithmetic. The
 * RenderSystem tests boot a headless engine, where frames pass without being rendered until
 * FakeBackend is attached and starts answering capture requests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

TEST(QualitySettings, NamedLevelsClampAndTheShadowSwitchWins) {
    QualitySettings q;
    EXPECT_EQ(q.names(), (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful"}));
    std::vector<int> seen;
    q.levelChanged.AddListener([&](int level) { seen.push_back(level); });
    q.SetQualityLevel(99);
    EXPECT_EQ(q.GetQualityLevel(), 4);
    q.IncreaseLevel();  // already at the top: no change, no event
    q.SetQualityLevel(-3);
    EXPECT_EQ(q.GetQualityLevel(), 0);
    q.DecreaseLevel();
    // Four calls give two events: 99 is clamped to 4 and -3 to 0, while the steps past either end
    // change nothing and stay silent.
    EXPECT_EQ(seen, (std::vector<int>{4, 0}));

    // The lowest level turns shadows off by itself; the switch has not been touched yet.
    EXPECT_EQ(q.EffectiveShadows(), ShadowQuality::Disable);
    q.SetQualityLevel(4);
    EXPECT_EQ(q.EffectiveShadows(), ShadowQuality::All);
    q.shadowsEnabled = false;
    EXPECT_EQ(q.EffectiveShadows(), ShadowQuality::Disable);
    EXPECT_EQ(q.EffectiveShadowDistance(), q.level(4).shadowDistance);
    // Once set, the override replaces the level's own distance.
    q.shadowDistanceOverride = 12.f;
    EXPECT_EQ(q.EffectiveShadowDistance(), 12.f);
}

TEST(QualitySettings, PropsThinEvenlyAndKeepTheirPlaces) {
    for (float density : {0.f, 0.35f, 0.5f, 0.85f, 1.f}) {
        SCOPED_TRACE(density);
        int kept = 0;
        for (int i = 0; i < 100; ++i) {
            kept += KeepProp(i, density);
            // A prop kept at a lower density is kept at every higher one: raising the level only adds.
            if (KeepProp(i, density)) EXPECT_TRUE(KeepProp(i, std::min(density + 0.1f, 1.f)));
        }
        // At density 0.35, for instance, 33 to 37 of the 100 props may remain, and 2 to 5 of the
        // first ten.
        EXPECT_NEAR(kept, density * 100.f, 2.f);
        int first_ten = 0;
        for (int i = 0; i < 10; ++i) first_ten += KeepProp(i, density);
        EXPECT_NEAR(first_ten, density * 10.f, 1.5f) << "spread along the row, not bunched";
    }
}

TEST(RenderSettings, FogFactorPerMode) {
    RenderSettings s;
    EXPECT_EQ(s.FogFactor(1e6f), 1.f) << "fog off";
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10.f;
    s.fogEndDistance = 30.f;
    EXPECT_EQ(s.FogFactor(5.f), 1.f);
    // The factor is the share of light left: (30 - 20) / (30 - 10) = 0.5.
    EXPECT_NEAR(s.FogFactor(20.f), 0.5f, 1e-6f);
    EXPECT_EQ(s.FogFactor(40.f), 0.f);
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    EXPECT_NEAR(s.FogFactor(10.f), std::exp(-1.f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    // The product of density and distance is squared: (0.1 × 20)² = 4. The plain exponential above
    // uses 0.1 × 10 = 1 as it is.
    EXPECT_NEAR(s.FogFactor(20.f), std::exp(-4.f), 1e-6f);
}

TEST(RenderSystem, SettingsBelongToTheSceneAndResetOnLoad) {
    testing::EngineFixture f;
    f.engine.scenes().Register({"Foggy", [](Scene& s) {
                                    auto& render = s.engine().System<RenderSystem>();
                                    render.settings().fog = true;
                                    auto& sun = s.CreateObject("Sun").AddComponent<Light>();
                                    sun.type = LightType::Directional;
                                    render.settings().sun = &sun;
                                }});
    f.engine.scenes().Register({"Plain", [](Scene&) {}});
    ASSERT_TRUE(f.engine.Boot("Foggy"));
    auto& render = f.engine.System<RenderSystem>();
    EXPECT_TRUE(render.settings().fog);
    EXPECT_TRUE(render.settings().sun);
    f.engine.scenes().LoadScene("Plain");
    f.Frames(1);
    EXPECT_FALSE(render.settings().fog);
    // The light went away with its scene, so the settings must not go on referring to it.
    EXPECT_FALSE(render.settings().sun);
}

// Stands in for a real renderer: it counts frames, reports a fixed number of draw calls and
// answers captures with a 2 × 1 picture. Taking the requests empties the queue, so each is served
// once. The picture is local to the call, so a callback has to read what it needs before
// returning.
struct FakeBackend : RenderBackend {
    int frames = 0;
    void RenderFrame(Engine&, RenderSystem& render) override {
        ++frames;
        render.stats().drawCalls = 3;
        Texture picture(2, 1, colors::kGreen);
        for (auto& capture : render.TakeCaptureRequests()) capture(picture);
    }
};

TEST(RenderSystem, HeadlessCapturesWaitForABackendThatServesThem) {
    testing::EngineFixture f;
    f.Boot([](Scene&) {});
    auto& render = f.engine.System<RenderSystem>();
    int width = 0;
    render.CaptureNextFrame([&](const Texture& frame) { width = frame.width(); });
    f.Frames(2);
    // Two frames without a backend must leave the request queued instead of dropping it.
    EXPECT_TRUE(render.captureRequested()) << "nothing draws headless";
    EXPECT_EQ(render.renderedFrames(), 0);

    FakeBackend backend;
    render.SetBackend(&backend);
    f.Frames(1);
    EXPECT_EQ(width, 2);
    EXPECT_FALSE(render.captureRequested());
    EXPECT_EQ(render.stats().drawCalls, 3);
    f.Frames(2);
    // One frame before and two now; frames run before the backend was attached do not count.
    EXPECT_EQ(backend.frames, 3);
    // The backend is declared after the fixture and so is destroyed first; detaching it keeps the
    // engine from holding a dangling pointer while it shuts down.
    render.SetBackend(nullptr);
}

}  // namespace
}  // namespace ts
