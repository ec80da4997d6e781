// How surfaces are lit: glossiness and metallic, per-pixel and per-vertex lights, shadows and
// what the quality levels switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gl_fixture.h"
#include "platform/engine/transform.h"
#include "platform/render/bloom.h"

namespace ts::testing {
namespace {

struct Highlight {
    float peak = 0.f;      // brightest pixel's channel mean
    Color peakColor;       // its colour
    int brightPixels = 0;  // pixels above 0.8
    float mean = 0.f;      // over the whole picture
};

Highlight Measure(const Texture& t) {
    Highlight h;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = t.GetPixel(x, y);
            const float l = Luma(c);
            if (l > h.peak) {
                h.peak = l;
                h.peakColor = c;
            }
            if (l > 0.8f) ++h.brightPixels;
            h.mean += l / static_cast<float>(t.width() * t.height());
        }
    return h;
}

class Shading : public GlTest {
  protected:
    // A sphere lit by a sun from behind the camera, on black, under the given quality level.
    Highlight Sphere(Color color, float glossiness, float metallic, int quality = 3) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(quality);
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 0.f, -3.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = colors::kBlack;
            AddSun(s, {0.3f, -0.3f, 1.f}, 1.2f);
            auto m = MakeMaterial(shaders::kStandard, color);
            m->SetFloat(props::kGlossiness, glossiness);
            m->SetFloat(props::kMetallic, metallic);
            AddMesh(s, SphereMesh(1.f, 48, 24), m);
        });
        render().settings().ambientLight = colors::kBlack;
        return Measure(Render());
    }
};

TEST_F(Shading, GlossinessTightensAndBrightensTheHighlight) {
    const Color grey{0.5f, 0.5f, 0.5f, 1.f};
    const Highlight matte = Sphere(grey, 0.1f, 0.f);
    const Highlight glossy = Sphere(grey, 0.8f, 0.f);
    EXPECT_GT(glossy.peak, matte.peak + 0.2f);
    EXPECT_LT(glossy.brightPixels, 40) << "a small hot spot, not a lit half";
    EXPECT_GT(glossy.brightPixels, 0);
}

TEST_F(Shading, MetallicTintsTheHighlightAndDarkensTheDiffuse) {
    const Color red{0.9f, 0.1f, 0.1f, 1.f};
    // A dielectric's highlight is the light's colour, bright enough to burn to white.
    const Highlight plastic = Sphere(red, 0.8f, 0.f);
    EXPECT_GT(plastic.peakColor.g, 0.6f);
    // A metal's highlight takes the albedo, and it has no diffuse of its own.
    const Highlight rough_plastic = Sphere(red, 0.3f, 0.f);
    const Highlight rough_metal = Sphere(red, 0.3f, 1.f);
    EXPECT_GT(rough_metal.peakColor.r, 0.4f);
    EXPECT_LT(rough_metal.peakColor.g, 0.3f * rough_metal.peakColor.r);
    EXPECT_LT(rough_metal.mean, 0.7f * rough_plastic.mean);
}

TEST_F(Shading, PointLightsArePerPixelWithinTheBudgetAndPerVertexBeyondIt) {
    // A big flat floor lit by a small point light right above it: per pixel it draws a round spot,
    // per vertex (four corners far away) almost nothing.
    auto floor_lit = [&](int quality, LightRenderMode mode) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(quality);
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 6.f, -0.01f}, {0.f, 0.f, 0.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = colors::kBlack;
            AddMesh(s, GroundMesh(40.f), MakeMaterial(shaders::kStandard, colors::kWhite));
            GameObject& go = s.CreateObject("Lamp");
            go.transform().SetPosition({0.f, 1.f, 0.f});
            Light& lamp = go.AddComponent<Light>();
            lamp.type = LightType::Point;
            lamp.range = 3.f;
            lamp.intensity = 2.f;
            lamp.renderMode = mode;
        });
        render().settings().ambientLight = colors::kBlack;
        return Luma(Render().GetPixel(kWidth / 2, kHeight / 2));
    };
    const float pixel = floor_lit(4, LightRenderMode::Auto);
    EXPECT_GT(pixel, 0.3f);
    EXPECT_LT(floor_lit(0, LightRenderMode::Auto), 0.1f) << "level 0 has no per-pixel budget";
    EXPECT_GT(floor_lit(0, LightRenderMode::ForcePixel), 0.3f);
    EXPECT_LT(floor_lit(4, LightRenderMode::ForceVertex), 0.1f);
}

// A box over a floor under a high sun: its shadow on the floor, seen from above.
class Shadows : public GlTest {
  protected:
    float ShadowedFloor(int quality, bool switch_on = true, LightShadows kind = LightShadows::Soft) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(quality);
        render().quality().shadowsEnabled = switch_on;
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 10.f, -0.01f}, {0.f, 0.f, 0.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            AddSun(s, {0.f, -1.f, 0.25f}).shadows = kind;
            AddMesh(s, GroundMesh(30.f), MakeMaterial(shaders::kStandard, colors::kWhite));
            // Raised high enough that the floor around the box's own footprint falls in its shadow.
            AddMesh(s, BoxMesh({2.f, 0.2f, 2.f}), MakeMaterial(shaders::kStandard, colors::kWhite),
                    {0.f, 4.f, -3.f});
        });
        // The floor point straight below the box's shadow centre: 4 m up, the sun 0.25 forward
        // per metre down, so 1 m further along +z than the box.
        Camera* cam = Camera::Main(scene());
        const Texture screen = Render();
        const glm::vec3 p = cam->WorldToScreenPoint({0.f, 0.f, -2.f});
        return Luma(screen.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
};

TEST_F(Shadows, SunCastsShadowsOnlyWhenQualityAndSwitchAllow) {
    const float none = ShadowedFloor(0);
    const float hard = ShadowedFloor(2, true, LightShadows::Hard);
    const float soft = ShadowedFloor(4);
    const float switched_off = ShadowedFloor(4, false);
    EXPECT_LT(hard, none * 0.6f);
    EXPECT_LT(soft, none * 0.6f);
    EXPECT_NEAR(switched_off, none, 0.05f);
}

TEST_F(Shading, LowestAndHighestQualityLevelsLookDifferent) {
    auto frame = [&](int quality) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(quality);
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 3.f, -6.f}, {0.f, 0.5f, 0.f});
            cam.gameObject().AddComponent<Bloom>().threshold = 0.5f;
            AddSun(s, {0.4f, -0.8f, 0.4f}).shadows = LightShadows::Soft;
            AddMesh(s, GroundMesh(30.f), MakeMaterial(shaders::kStandard, colors::kWhite));
            AddMesh(s, SphereMesh(1.f), MakeMaterial(shaders::kStandard, colors::kRed), {0.f, 1.f, 0.f});
        });
        return Render();
    };
    const Texture low = frame(0), high = frame(4);
    double difference = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec4 d = glm::abs(low.GetPixel(x, y) - high.GetPixel(x, y));
            difference += d.r + d.g + d.b;
        }
    EXPECT_GT(difference / (kWidth * kHeight), 0.02) << "shadows, lights, multisampling and bloom all change";
}

}  // namespace
}  // namespace ts::testing
