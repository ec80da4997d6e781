// What a player sees: objects over the sky, textures the right way up, fog, cameras' rects and
// order, render targets read back, and what is culled.

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/core/log.h"
#include "platform/engine/transform.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"

namespace ts::testing {
namespace {

// Runs whole frames through the engine and compares single pixels of the 64 by 48 screen, whose
// row 0 is the top. Boot builds the scene, later changes to settings, textures or requests are
// made between frames, and Render returns the picture to examine. Textures and targets are held by
// shared pointer, so a test can alter or read the very object the scene uses. Flat unlit colours
// allow exact comparison; lit or fogged results are checked against limits.
class SceneRender : public GlTest {};

TEST_F(SceneRender, LitRedCubeStandsInFrontOfTheSky) {
    Boot([](Scene& s) {
        AddCamera(s, {0.f, 1.f, -5.f});
        // Shines down and away from the camera, so the cube's near face, whose normal points to
        // -Z, receives light.
        AddSun(s, {0.3f, -1.f, 0.6f});
        AddMesh(s, BoxMesh(glm::vec3(1.6f)), MakeMaterial(shaders::kStandard, colors::kRed));
    });
    const Texture screen = Render();
    const Color cube = screen.GetPixel(kWidth / 2, kHeight / 2);
    // Lighting changes the brightness, so the cube is recognised by red outweighing the other
    // channels and not by an exact colour.
    EXPECT_GT(cube.r, 0.3f);
    EXPECT_GT(cube.r, 2.f * cube.g);
    EXPECT_GT(cube.r, 2.f * cube.b);
    const Color sky = screen.GetPixel(2, 2);
    EXPECT_GT(sky.b, sky.r) << "the top corner shows the blue sky";
    EXPECT_GT(sky.b, 0.4f);
    // The sky's lower half turns to the ground colour below the horizon; the cube hides neither corner.
    EXPECT_NE(ToRgba8(screen.GetPixel(2, 2)), ToRgba8(screen.GetPixel(2, kHeight - 3)));
    EXPECT_GE(render().stats().drawCalls, 2);
    // A box has 6 faces of 2 triangles each. The sky may add its own, so this is a lower bound.
    EXPECT_GE(render().stats().triangles, 12);
}

// The CPU keeps rows top first while GL counts them from the bottom: a picture must come out
// upright on a mesh, on a sprite, and again after its pixels change.
TEST_F(SceneRender, TexturesShowUprightAndFollowTheirChanges) {
    // Red in the top row and blue in the bottom one, so an upside-down upload swaps the colours.
    auto picture = std::make_shared<Texture>(2, 2, colors::kBlue);
    picture->SetPixel(0, 0, colors::kRed);
    picture->SetPixel(1, 0, colors::kRed);
    // Point sampling without mipmaps keeps the texels unmixed, which the exact comparisons below
    // need.
    picture->filterMode = FilterMode::Point;
    picture->mipmaps = false;
    Boot([&](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -5.f}, {0.f, 0.f, 0.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = colors::kBlack;
        auto material = MakeMaterial(shaders::kUnlit, colors::kWhite);
        material->SetMainTexture(picture);
        AddMesh(s, QuadMesh(2.f), material, {-1.2f, 0.f, 0.f});
        GameObject& go = s.CreateObject("Sprite");
        go.transform().SetPosition({1.2f, 0.f, 0.f});
        auto& sprite = go.AddComponent<SpriteRenderer>();
        sprite.texture = picture;
        sprite.size = {2.f, 2.f};
    });
    Texture screen = Render();
    // A half-size of 1 at this distance covers about 8 pixels, so 5 rows up or down stays inside
    // the picture and clear of the seam between its rows.
    const int top = kHeight / 2 - 5, bottom = kHeight / 2 + 5;
    const int mesh_x = kWidth / 2 - 12, sprite_x = kWidth / 2 + 12;
    for (int x : {mesh_x, sprite_x}) {
        EXPECT_EQ(ToRgba8(screen.GetPixel(x, top)), ToRgba8(colors::kRed)) << "x " << x;
        EXPECT_EQ(ToRgba8(screen.GetPixel(x, bottom)), ToRgba8(colors::kBlue)) << "x " << x;
    }
    // Changes the shared texture in place; the next frame must pick that up for both the mesh and
    // the sprite with no further call.
    picture->Fill(colors::kGreen);
    screen = Render();
    for (int x : {mesh_x, sprite_x}) EXPECT_EQ(ToRgba8(screen.GetPixel(x, top)), ToRgba8(colors::kGreen));
}

// The start and end distances matter to linear fog only, and the density to the two exponential
// modes; a case leaves the values it does not use at 0.
struct FogCase {
    const char* name;
    bool fog;
    FogMode mode;
    float density;
    float start, end;
    bool expect_fog_colour;
};

TEST_F(SceneRender, FogTintsDistantObjectsByMode) {
    // The cube is 12 deep and the camera 30 from its centre, so the visible face is 24 away.
    // Linear fog ending at 10 covers it fully and fog starting at 40 not at all. Exponential
    // leaves exp(-0.3 * 24), about 0.0007 of the white, and squared exp(-(0.2 * 24)^2), far less.
    const FogCase cases[] = {
        {"off", false, FogMode::Linear, 0.f, 0.f, 10.f, false},
        {"linear ends before the cube", true, FogMode::Linear, 0.f, 0.f, 10.f, true},
        {"linear starts behind the cube", true, FogMode::Linear, 0.f, 40.f, 80.f, false},
        {"exponential", true, FogMode::Exponential, 0.3f, 0.f, 0.f, true},
        {"exponential squared", true, FogMode::ExponentialSquared, 0.2f, 0.f, 0.f, true},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Boot([&](Scene& s) {
            Camera& cam = AddCamera(s, {0.f, 0.f, -30.f});
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = colors::kBlack;
            AddMesh(s, BoxMesh(glm::vec3(12.f)), MakeMaterial(shaders::kUnlit, colors::kWhite));
        });
        // Each pass has a new engine, so the fog is set again every time, before the only frame is
        // drawn.
        RenderSettings& settings = render().settings();
        settings.fog = c.fog;
        settings.fogMode = c.mode;
        settings.fogDensity = c.density;
        settings.fogStartDistance = c.start;
        settings.fogEndDistance = c.end;
        settings.fogColor = colors::kRed;
        const Color seen = Render().GetPixel(kWidth / 2, kHeight / 2);
        if (c.expect_fog_colour) {
            EXPECT_GT(seen.r, 0.9f);
            // The deciding check: the white cube has full red even without fog, so only the loss
            // of green proves the tint.
            EXPECT_LT(seen.g, 0.1f);
        } else {
            EXPECT_GT(seen.g, 0.9f) << "white shows through";
        }
    }
}

TEST_F(SceneRender, CamerasDrawInDepthOrderWithinTheirRects) {
    Boot([](Scene& s) {
        // Created first but deeper: drawn last, over the left half only.
        Camera& left = AddCamera(s, {0.f, 0.f, -5.f});
        left.depth = 1.f;
        left.rect = {0.f, 0.f, 0.5f, 1.f};
        left.clearFlags = CameraClearFlags::SolidColor;
        left.backgroundColor = colors::kRed;
        Camera& full = AddCamera(s, {0.f, 0.f, -5.f});
        full.clearFlags = CameraClearFlags::SolidColor;
        full.backgroundColor = colors::kBlue;
    });
    const Texture screen = Render();
    // If the full-screen camera drew last, its blue clear would wipe out this red.
    EXPECT_EQ(ToRgba8(screen.GetPixel(5, kHeight / 2)), ToRgba8(colors::kRed));
    // Blue here shows that the other camera's clear stayed inside its rect.
    EXPECT_EQ(ToRgba8(screen.GetPixel(kWidth - 5, kHeight / 2)), ToRgba8(colors::kBlue));
}

TEST_F(SceneRender, RenderTextureTargetIsReadBackOnRequest) {
    auto target = std::make_shared<RenderTexture>(32, 16);
    Boot([&](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -5.f});
        cam.targetTexture = target;
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = colors::kGreen;
        AddMesh(s, BoxMesh(glm::vec3(1.f)), MakeMaterial(shaders::kUnlit, colors::kWhite));
        // The screen shows the target on a quad, as a garage monitor would.
        Camera& screen_cam = AddCamera(s, {0.f, 0.f, 95.f}, {0.f, 0.f, 100.f});
        screen_cam.clearFlags = CameraClearFlags::SolidColor;
        screen_cam.backgroundColor = colors::kBlack;
        auto monitor = MakeMaterial(shaders::kUnlit, colors::kWhite);
        monitor->SetMainTexture(target);
        // The first camera also looks along +Z, but the monitor cannot show up in its picture: a
        // half-size of 3 at distance 105 is a slope of 0.03, hidden behind the cube's 0.5 at 4.5,
        // or 0.11.
        AddMesh(s, QuadMesh(6.f), monitor, {0.f, 0.f, 100.f});
    });
    Render();
    EXPECT_EQ(target->readbackCount(), 0) << "no copy without a request";
    // A request serves one frame: afterwards the flag is down and the count has risen by one. The
    // target's pixels are read only after that frame.
    target->RequestReadback();
    const Texture screen = Render();
    EXPECT_FALSE(target->readbackRequested);
    EXPECT_EQ(target->readbackCount(), 1);
    // The corner of the target shows the background and its centre the cube, so the copy holds the
    // drawn scene and not merely a cleared surface.
    EXPECT_EQ(ToRgba8(target->GetPixel(1, 1)), ToRgba8(colors::kGreen));
    EXPECT_EQ(ToRgba8(target->GetPixel(16, 8)), ToRgba8(colors::kWhite));
    EXPECT_GT(screen.GetPixel(kWidth / 2 - 15, kHeight / 2).g, 0.8f)
        << "the monitor shows the target's picture";
    // The white cube would pass the green check too; low red confirms that this spot shows the
    // target's background.
    EXPECT_LT(screen.GetPixel(kWidth / 2 - 15, kHeight / 2).r, 0.2f);
}

TEST_F(SceneRender, CullingSkipsWhatTheCameraCannotSee) {
    Boot([](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -5.f}, {0.f, 0.f, 0.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.allowMsaa = false;  // no offscreen copy to count
        cam.cullingMask = ~(1u << 5);
        AddMesh(s, BoxMesh(), MakeMaterial(shaders::kUnlit, colors::kWhite), {0.f, 0.f, 0.f}, "Seen");
        // The camera is at z = -5 and looks towards +Z, so z = -20 is behind it.
        AddMesh(s, BoxMesh(), MakeMaterial(shaders::kUnlit, colors::kWhite), {0.f, 0.f, -20.f}, "Behind");
        // Stands exactly where the visible box does, so only the layer bit missing from the
        // camera's mask can keep it out.
        AddMesh(s, BoxMesh(), MakeMaterial(shaders::kUnlit, colors::kWhite), {0.f, 0.f, 0.f}, "Layer5")
            .gameObject()
            .layer = 5;
    });
    Render();
    // A second box getting through would raise the count to 24.
    EXPECT_EQ(render().stats().triangles, 12) << "only the one box in view and on a drawn layer";
}

TEST_F(SceneRender, BrokenMeshIsSkippedWithAMessage) {
    // Has to exist before the frames are drawn, or the message would be missed.
    LogCapture log;
    Boot([](Scene& s) {
        AddCamera(s, {0.f, 0.f, -5.f});
        auto mesh = std::make_shared<Mesh>("Torn");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // With three vertices the valid indices are 0 to 2, so 7 points past the end.
        mesh->SetTriangles({0, 1, 7});
        AddMesh(s, mesh, MakeMaterial(shaders::kStandard, colors::kWhite));
    });
    Render(2);
    EXPECT_TRUE(log.Contains("Torn"));
}

TEST_F(SceneRender, CaptureRequestGetsTheFrame) {
    Boot([](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -5.f});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = colors::kBlue;
    });
    int width = 0;
    Color seen;
    // The callback runs while the next frame is rendered and writes to the locals above, which
    // must therefore outlive that Render call. It takes out the values it needs instead of keeping
    // the frame reference.
    render().CaptureNextFrame([&](const Texture& frame) {
        width = frame.width();
        seen = frame.GetPixel(3, 3);
    });
    Render();
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(ToRgba8(seen), ToRgba8(colors::kBlue));
    // The request is used up by one frame, so a later frame would not call back again.
    EXPECT_FALSE(render().captureRequested());
}

}  // namespace
}  // namespace ts::testing
