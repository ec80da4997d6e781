// Things drawn over the lit scene (sprites, 3D text, particles, projected light) and the image
// effects applied to the finished view.

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/engine/transform.h"
#include "platform/render/bloom.h"
#include "platform/render/blur_effect.h"
#include "platform/render/color_grading.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sun_shafts.h"
#include "platform/render/text_mesh.h"

namespace ts::testing {
namespace {

// Renders tiny scenes and judges them by a few screen pixels and the draw statistics. The cameras
// mostly look at the origin, so the subject lands at the screen's centre, and a plain dark
// surrounding makes added light measurable. Tests that need several frames from different scenes
// call TearDown and SetUp before each Boot, giving every variant its own engine. Overlay holds the
// helpers for things placed in the scene, and Effects compares one white square with and without a
// camera effect.
class Overlay : public GlTest {
  protected:
    static Camera& BlackCamera(Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -5.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = colors::kBlack;
        return cam;
    }
    // Both sprites in a test share the same x, y and size, so they overlap fully at the centre.
    // The camera stands at z = -5, so a larger z is further away.
    static SpriteRenderer& AddSprite(Scene& s, Color color, int order, float z = 0.f) {
        GameObject& go = s.CreateObject("Sprite");
        go.transform().SetPosition({0.f, 0.f, z});
        auto& sprite = go.AddComponent<SpriteRenderer>();
        sprite.color = color;
        sprite.size = {2.f, 2.f};
        sprite.sortingOrder = order;
        return sprite;
    }
};

TEST_F(Overlay, SpritesStackBySortingOrderNotByCreation) {
    struct Case {
        int red_order, green_order;
        Color expected;
    };
    for (const Case& c : {Case{1, 0, colors::kRed}, Case{0, 1, colors::kGreen}}) {
        // The test framework has already run SetUp once and will run TearDown once at the end.
        // Starting with TearDown keeps the pairs balanced however many times the loop runs.
        TearDown();
        SetUp();
        Boot([&](Scene& s) {
            BlackCamera(s);
            // The one further away is created last, so distance alone would draw it first.
            AddSprite(s, colors::kRed, c.red_order, 0.f);
            AddSprite(s, colors::kGreen, c.green_order, 0.5f);
        });
        // In the second case green lies behind red yet must cover it, so the sorting order has to
        // win over depth as well as over creation.
        EXPECT_EQ(ToRgba8(Render().GetPixel(kWidth / 2, kHeight / 2)), ToRgba8(c.expected));
    }
}

TEST_F(Overlay, TextMeshDrawsGlyphsWhereItStands) {
    Boot([](Scene& s) {
        BlackCamera(s);
        GameObject& go = s.CreateObject("Plate");
        auto& text = go.AddComponent<TextMesh>();
        text.text = "HH";
        text.characterSize = 2.f;
        text.color = colors::kWhite;
    });
    const Texture screen = Render();
    // Lit pixels are counted inside and outside a central window of 27 by 19 pixels. This proves
    // the text appears at its object's position without depending on the exact shape of the font's
    // letters.
    int lit_middle = 0, lit_edge = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool middle = std::abs(x - kWidth / 2) < 14 && std::abs(y - kHeight / 2) < 10;
            (middle ? lit_middle : lit_edge) += Luma(screen.GetPixel(x, y)) > 0.5f;
        }
    EXPECT_GT(lit_middle, 30);
    EXPECT_EQ(lit_edge, 0);
    EXPECT_GE(render().stats().triangles, 4) << "two glyphs, two quads";
}

TEST_F(Overlay, AdditiveParticlesBrightenTheView) {
    Boot([](Scene& s) {
        // Keeps the draw count at the end down to the particle system itself, since multisampling
        // can bring in a further pass.
        BlackCamera(s).allowMsaa = false;
        GameObject& go = s.CreateObject("Sparks");
        auto& ps = go.AddComponent<ParticleSystem>();
        // Nothing is emitted until the test asks, so the first frame can serve as the dark
        // reference. Zero speed, a point shape and a ten second lifetime then keep the three
        // particles stacked at the centre while the second frame is drawn.
        ps.playOnAwake = false;
        ps.startSpeed = 0.f;
        ps.startSize = 1.5f;
        ps.startLifetime = 10.f;
        ps.startColor = {1.f, 0.5f, 0.f, 1.f};
        ps.shape = ParticleShape::Point;
        ps.material = std::make_shared<Material>(shaders::kParticle);
        ps.material->blendMode = BlendMode::Additive;
    });
    EXPECT_LT(Luma(Render().GetPixel(kWidth / 2, kHeight / 2)), 0.01f);
    scene().Find("Sparks")->GetComponent<ParticleSystem>()->Emit(3);
    const Color lit = Render().GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.r, 0.5f) << "three orange dots added on top of each other";
    // The start colour has no blue, so a clear lead of red over blue shows the tint survives the
    // adding and the spot has not simply turned white.
    EXPECT_GT(lit.r, lit.b + 0.3f);
    EXPECT_EQ(render().stats().drawCalls, 1) << "one system, one draw";
}

// Dark ground seen from above, and a projector a metre up casting `glow` straight down on it.
Projector& GroundAndUnderglow(Scene& s, Color glow) {
    // The small step back in z keeps the view from being exactly vertical, where an up vector
    // along Y would be parallel to it and leave the sideways axis undefined.
    Camera& cam = AddCamera(s, {0.f, 8.f, -0.01f}, {0.f, 0.f, 0.f});
    cam.clearFlags = CameraClearFlags::SolidColor;
    AddMesh(s, GroundMesh(20.f), MakeMaterial(shaders::kUnlit, {0.1f, 0.1f, 0.1f, 1.f}));
    GameObject& go = s.CreateObject("Underglow");
    go.transform().SetPosition({0.f, 1.f, 0.f});
    // The projector does look straight down, so it needs an up vector other than Y; Z is at right
    // angles to its direction.
    go.transform().LookAt({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    auto& projector = go.AddComponent<Projector>();
    projector.orthographic = true;
    projector.orthographicSize = 1.f;
    // The ground is 1 m below, well inside this depth of 3.
    projector.farClipPlane = 3.f;
    projector.material = MakeMaterial(shaders::kProjector, glow);
    return projector;
}

TEST_F(Overlay, ProjectorLightsTheGroundInsideItsFrustumOnly) {
    Boot([](Scene& s) { GroundAndUnderglow(s, colors::kGreen); });
    const Texture screen = Render();
    const Color under = screen.GetPixel(kWidth / 2, kHeight / 2);
    const Color outside = screen.GetPixel(3, 3);
    EXPECT_GT(under.g, 0.4f);
    // Green light adds nothing to red, which stays near the ground's own 0.1. The limit of 0.15
    // for the corner below likewise sits just above the unlit ground.
    EXPECT_LT(under.r, 0.2f);
    EXPECT_LT(outside.g, 0.15f);
}

// A car's underglow: one added quad on the ground whatever lies around, none at all when black.
TEST_F(Overlay, GroundGlowIsOneQuadAndABlackOneDrawsNothing) {
    // Index 0 holds the count with the green glow and index 1 the count with the black one.
    int draws[2] = {0, 0};
    for (const Color glow : {colors::kGreen, colors::kBlack}) {
        TearDown();
        SetUp();
        Boot([glow](Scene& s) {
            // Scenery near the glow: if the projector redrew each object around it, these boxes
            // would raise the draw count.
            for (float x : {-3.f, 3.f})
                AddMesh(s, BoxMesh(), MakeMaterial(shaders::kUnlit, colors::kWhite), {x, 0.5f, 4.f});
            // Matches the projector's height of 1 m, so the quad lies on the ground plane.
            GroundAndUnderglow(s, glow).groundDistance = 1.f;
        });
        const Texture screen = Render();
        const Color under = screen.GetPixel(kWidth / 2, kHeight / 2);
        const bool lit = glow.g > 0.f;
        draws[lit ? 0 : 1] = render().stats().drawCalls;
        if (lit) EXPECT_GT(under.g, 0.4f);
        else EXPECT_LT(under.g, 0.15f);
        EXPECT_LT(screen.GetPixel(3, 3).g, 0.15f) << "nothing outside the quad";
    }
    // Both scenes are the same apart from the glow colour, so any other draws cancel out and the
    // difference is the glow alone.
    EXPECT_EQ(draws[0], draws[1] + 1) << "the glow is one draw, however much ground and scenery it covers";
}

// A small white square on black: its edge shows what each effect does.
class Effects : public GlTest {
  protected:
    // Builds a fresh engine on every call, so a test can compare several frames. The quality level
    // is set after SetUp, because render() reads the engine, and before Boot. A null add_effect
    // gives the plain reference frame.
    Texture Frame(int quality, const std::function<void(GameObject&)>& add_effect) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(quality);
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 0.f, -5.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = colors::kBlack;
            if (add_effect) add_effect(cam.gameObject());
            AddMesh(s, QuadMesh(2.f), MakeMaterial(shaders::kUnlit, colors::kWhite));
        });
        return Render();
    }
    // Just outside the square's right edge (it spans about 8 px each side of the centre).
    static float Halo(const Texture& t) { return Luma(t.GetPixel(kWidth / 2 + 11, kHeight / 2)); }
    // Taken well inside the square, where the plain picture is white; a drop here means that dark
    // surroundings were mixed in.
    static float Centre(const Texture& t) { return Luma(t.GetPixel(kWidth / 2, kHeight / 2)); }
};

TEST_F(Effects, BloomAndBlurSpreadLightPastEdgesGradingRecolours) {
    const Texture plain = Frame(4, nullptr);
    EXPECT_LT(Halo(plain), 0.02f);
    const Texture bloom = Frame(4, [](GameObject& go) { go.AddComponent<Bloom>().intensity = 1.f; });
    EXPECT_GT(Halo(bloom), 0.05f);
    EXPECT_GT(Centre(bloom), 0.95f) << "bloom adds, it does not dim";
    const Texture blur = Frame(4, [](GameObject& go) { go.AddComponent<BlurEffect>().radius = 6.f; });
    EXPECT_GT(Halo(blur), 0.05f);
    // Blur averages black into the white middle, whereas bloom only adds light, hence the opposite
    // checks on the centre.
    EXPECT_LT(Centre(blur), Centre(plain));
    const Texture tinted =
        Frame(4, [](GameObject& go) { go.AddComponent<ColorGrading>().tint = colors::kRed; });
    EXPECT_LT(tinted.GetPixel(kWidth / 2, kHeight / 2).g, 0.05f);
}

TEST_F(Effects, SunShaftsStreamFromTheSunOnScreen) {
    // Returns the same view with or without the shafts. The camera looks exactly at the sun, which
    // puts it mid-screen behind the bar.
    auto sky_towards_sun = [&](bool shafts) {
        TearDown();
        SetUp();
        render().quality().SetQualityLevel(4);
        Boot([&](Scene& s) {
            const glm::vec3 towards_sun = glm::normalize(glm::vec3(0.f, 0.3f, 1.f));
            Camera& cam = AddCamera(s, {0.f, 0.f, 0.f}, towards_sun);
            if (shafts) cam.gameObject().AddComponent<SunShafts>().intensity = 1.5f;
            // Negated because a light's direction is the way it shines, not the way to the sun.
            AddSun(s, -towards_sun);
            // A bar across the sun, so the shafts have an edge to stream past.
            AddMesh(s, BoxMesh({0.3f, 4.f, 0.3f}), MakeMaterial(shaders::kUnlit, colors::kBlack),
                    towards_sun * 10.f);
        });
        return Render();
    };
    const Texture plain = sky_towards_sun(false), shafts = sky_towards_sun(true);
    // Next to the bar, between the sun and the screen's edge.
    const int x = kWidth / 2 + 6, y = kHeight / 2 + 8;
    // The sky is bright here even without shafts, so only the gain over the plain frame means
    // anything.
    EXPECT_GT(Luma(shafts.GetPixel(x, y)), Luma(plain.GetPixel(x, y)) + 0.03f);
}

TEST_F(Effects, LowestQualityAndDisabledEffectsSkipThem) {
    const Texture fastest = Frame(0, [](GameObject& go) { go.AddComponent<Bloom>().intensity = 1.f; });
    EXPECT_LT(Halo(fastest), 0.02f);
    // Quality is back at 4, where bloom is known to show from the test above, so only the disabled
    // component can explain the missing halo.
    const Texture disabled = Frame(4, [](GameObject& go) { go.AddComponent<Bloom>().SetEnabled(false); });
    EXPECT_LT(Halo(disabled), 0.02f);
}

}  // namespace
}  // namespace ts::testing
