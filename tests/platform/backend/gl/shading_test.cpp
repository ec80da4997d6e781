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
    Highlight Sphere(Color color, float glossiness, float metallic, int quality = 3, float snow = 0.f) {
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
            if (snow > 0.f) m->SetFloat(props::kSnowIntensity, snow);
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

TEST_F(Shading, SnowWhitensAPaintAtEveryLevel) {
    // Snow is compiled only into the programs of materials that carry it: a material with it must
    // still get it, at the level with no shadows or reflections as at the highest.
    const Color red{0.8f, 0.05f, 0.05f, 1.f};
    for (int quality : {0, 4}) {
        const Highlight bare = Sphere(red, 0.3f, 0.f, quality);
        // Heavy snow, reaching well down the sides a camera level with the sphere sees.
        const Highlight snowy = Sphere(red, 0.3f, 0.f, quality, 3.f);
        EXPECT_GT(snowy.mean, bare.mean * 1.2f) << "level " << quality;
    }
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

TEST_F(Shading, EveryLampOfAStreetLightsItsOwnPool) {
    // Twenty lamps over one big floor, more than any per-object choice of lights could hold: each
    // leaves a pool under it and the floor between them stays dark.
    std::vector<glm::vec3> lamps;
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 4; ++z) lamps.push_back({-20.f + x * 10.f, 1.f, -15.f + z * 10.f});
    Boot([&](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 70.f, -0.01f}, {0.f, 0.f, 0.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = colors::kBlack;
        AddMesh(s, GroundMesh(60.f), MakeMaterial(shaders::kStandard, colors::kWhite));
        for (const glm::vec3& at : lamps) {
            GameObject& go = s.CreateObject("Lamp");
            go.transform().SetPosition(at);
            Light& lamp = go.AddComponent<Light>();
            lamp.range = 3.5f;
            lamp.intensity = 2.f;
        }
    });
    render().settings().ambientLight = colors::kBlack;
    const Texture screen = Render();
    Camera* cam = Camera::Main(scene());
    for (const glm::vec3& at : lamps) {
        SCOPED_TRACE(at.x * 100 + at.z);
        const glm::vec3 under = cam->WorldToScreenPoint({at.x, 0.f, at.z});
        const glm::vec3 between = cam->WorldToScreenPoint({at.x + 5.f, 0.f, at.z + 5.f});
        EXPECT_GT(Luma(screen.GetPixel(static_cast<int>(under.x), static_cast<int>(under.y))), 0.25f);
        EXPECT_LT(Luma(screen.GetPixel(static_cast<int>(between.x), static_cast<int>(between.y))), 0.05f);
    }
}

// A glossy black car-paint sphere: all it shows is what its clear coat reflects.
class Reflections : public GlTest {
  protected:
    void BootSphere(EnvironmentSource source, int quality = 3) {
        render().quality().SetQualityLevel(quality);
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 0.f, -3.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = colors::kBlack;
            cam.allowMsaa = false;
            sun_ = &AddSun(s, {0.3f, -0.5f, 1.f}, 0.f);
            auto paint = MakeMaterial(shaders::kStandard, colors::kBlack);
            paint->SetFloat(props::kGlossiness, 0.9f);
            paint->SetFloat(props::kClearCoat, 1.f);
            paint->SetFloat(props::kClearCoatGloss, 0.95f);
            AddMesh(s, SphereMesh(1.f, 48, 24), paint);
        });
        render().settings().ambientLight = colors::kBlack;
        render().settings().environment = source;
    }
    Light* sun_ = nullptr;
};

TEST_F(Reflections, BlackPaintShowsTheStudiosLightBoxes) {
    BootSphere(EnvironmentSource::Studio);
    const Highlight studio = Measure(Render());
    EXPECT_GT(studio.peak, 0.5f) << "a soft box's reflection";
    EXPECT_GT(studio.brightPixels, 0);
    EXPECT_LT(studio.mean, 0.3f) << "the paint is still black between the reflections";
}

TEST_F(Reflections, TheSkysEnvironmentIsRedrawnOnlyWhenTheSkyChanges) {
    BootSphere(EnvironmentSource::Sky);
    sun_->intensity = 1.f;
    Render(3);
    EXPECT_EQ(renderer->environment().generations(), 1);
    const Highlight day = Measure(Render());
    EXPECT_EQ(renderer->environment().generations(), 1) << "the same sky is not drawn again";

    // A low orange sun: a dusk sky, drawn once more, and the paint reflects it.
    sun_->color = {1.f, 0.45f, 0.2f, 1.f};
    sun_->intensity = 0.5f;
    sun_->transform().SetEulerAngles({5.f, 0.f, 0.f});
    const Highlight dusk = Measure(Render(2));
    EXPECT_EQ(renderer->environment().generations(), 2);
    EXPECT_LT(dusk.mean, day.mean * 0.8f);

    // The lowest quality reflects the sky's gradient: no cubemap at all.
    render().quality().SetQualityLevel(0);
    Render();
    EXPECT_EQ(renderer->environment().texture(), nullptr);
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

// The map is kept while nothing in it moves, and follows a caster the frame it moves.
TEST_F(Shadows, MapIsRedrawnOnlyWhenACasterMoves) {
    render().quality().SetQualityLevel(4);
    MeshRenderer* box = nullptr;
    Boot([&](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 10.f, -0.01f}, {0.f, 0.f, 0.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        AddSun(s, {0.f, -1.f, 0.25f}).shadows = LightShadows::Soft;
        AddMesh(s, GroundMesh(30.f), MakeMaterial(shaders::kStandard, colors::kWhite));
        box = &AddMesh(s, BoxMesh({2.f, 0.2f, 2.f}), MakeMaterial(shaders::kStandard, colors::kWhite),
                       {0.f, 4.f, -3.f});
    });
    Camera* cam = Camera::Main(scene());
    auto floor_at = [&](const Texture& screen, glm::vec3 p) {
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        return Luma(screen.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    const Texture first = Render();
    EXPECT_GT(renderer->lastFrame().shadowCasters, 0);
    const Texture kept = Render();
    EXPECT_EQ(renderer->lastFrame().shadowCasters, 0) << "nothing moved: the map is kept";
    EXPECT_NEAR(floor_at(kept, {0.f, 0.f, -2.f}), floor_at(first, {0.f, 0.f, -2.f}), 0.01f);

    box->transform().SetPosition({0.f, 4.0002f, -3.f});
    Render();
    EXPECT_EQ(renderer->lastFrame().shadowCasters, 0) << "a fraction of a millimetre is no move";
    // Sideways, so the box does not hide its own new shadow from the camera above.
    box->transform().SetPosition({-3.f, 4.f, -3.f});
    const Texture moved = Render();
    EXPECT_GT(renderer->lastFrame().shadowCasters, 0);
    EXPECT_GT(floor_at(moved, {0.f, 0.f, -2.f}), floor_at(first, {0.f, 0.f, -2.f}) + 0.2f) << "the old shadow is gone";
    EXPECT_LT(floor_at(moved, {-2.5f, 0.f, -2.f}), floor_at(first, {-2.5f, 0.f, -2.f}) - 0.2f) << "the new one is there";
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
