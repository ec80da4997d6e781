// The GPU copies follow the model objects: made on use, freed when the objects go, so long play
// stays flat; plus the handles the UI drawer asks for and the errors a broken shader reports.

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/backend/gl/gl_program.h"
#include "platform/backend/gl/gl_shader_library.h"
#include "platform/backend/gl/scene_shaders.h"
#include "platform/render/bloom.h"

namespace ts::testing {
namespace {

class Resources : public GlTest {};

TEST_F(Resources, CopiesOfVanishedObjectsAreFreed) {
    Boot([](Scene& s) {
        Camera& cam = AddCamera(s, {0.f, 0.f, -8.f});
        cam.gameObject().AddComponent<Bloom>();
        for (int i = 0; i < 5; ++i) {
            auto material = MakeMaterial(shaders::kStandard, colors::kWhite);
            material->SetMainTexture(std::make_shared<Texture>(8, 8, colors::kRed));
            AddMesh(s, BoxMesh(), material, {i - 2.f, 0.f, 0.f}, "Crate");
        }
    });
    Render();
    GpuCacheStats live = renderer->cacheStats();
    EXPECT_EQ(live.meshes, 5);
    EXPECT_EQ(live.textures, 5);
    EXPECT_EQ(renderer->offscreenTargetCount(), 1);
    for (GameObject* crate : scene().FindGameObjectsWithTag("Untagged"))
        if (crate->name() == "Crate") scene().Destroy(*crate);
    scene().Destroy(*scene().Find("Camera"));
    Render(2);
    const GpuCacheStats after = renderer->cacheStats();
    EXPECT_EQ(after.meshes, 0);
    EXPECT_EQ(after.textures, 0);
    EXPECT_EQ(renderer->offscreenTargetCount(), 0);
    EXPECT_LT(after.bytes, live.bytes);
}

TEST_F(Resources, TextureIdIsStableAndUnusedOnesExpire) {
    Boot([](Scene& s) { AddCamera(s, {0.f, 0.f, -5.f}); });
    Texture icon(4, 4, colors::kGreen);
    const uint32_t id = renderer->TextureId(icon);
    EXPECT_NE(id, 0u);
    Render();
    EXPECT_EQ(renderer->TextureId(icon), id);
    EXPECT_EQ(renderer->TextureId(Texture()), 0u) << "nothing to show";
    Render(static_cast<int>(GpuResourceCache::kUnwatchedFrames) + 2);
    EXPECT_EQ(renderer->cacheStats().textures, 0) << "the UI stopped asking for it";
}

// A block change uploads that block alone, the right way up: a pixel written outside the block it
// declared stays as the GPU had it, which shows nothing else was sent.
TEST_F(Resources, ABlockChangeUploadsJustThatBlockTheRightWayUp) {
    auto picture = std::make_shared<Texture>(4, 4, colors::kBlue);
    picture->filterMode = FilterMode::Point;
    picture->mipmaps = false;
    Boot([&](Scene& s) {
        AddCamera(s, {0.f, 0.f, -2.f});
        auto material = MakeMaterial(shaders::kUnlit, colors::kWhite);
        material->SetMainTexture(picture);
        AddMesh(s, QuadMesh(8.f), material);  // fills the screen
    });
    // The strongest channel of a screen pixel: 0 red, 1 green, 2 blue.
    auto hue = [](const Texture& screen, glm::ivec2 at) {
        const Rgba8 c = screen.GetPixel32(at.x, at.y);
        return c.r > c.g && c.r > c.b ? 0 : c.g > c.b ? 1 : 2;
    };
    const Texture first = Render();
    const glm::ivec2 top_left{GlTest::kWidth / 2 - 2, GlTest::kHeight / 2 - 2};
    const glm::ivec2 bottom_right{GlTest::kWidth / 2 + 1, GlTest::kHeight / 2 + 1};
    ASSERT_EQ(hue(first, top_left), 2);

    // Texels (1, 1) and (2, 2) are the ones nearest the screen's centre, up left and down right.
    std::span<uint8_t> px = picture->MutablePixels({1, 1, 2, 2});
    auto set = [&](int x, int y, Rgba8 c) {
        uint8_t* p = &px[static_cast<size_t>(y * 4 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    set(1, 1, {255, 0, 0, 255});  // inside the block
    set(2, 2, {0, 255, 0, 255});  // outside it: the GPU is not told
    const Texture second = Render();
    EXPECT_EQ(hue(second, top_left), 0);
    EXPECT_EQ(hue(second, bottom_right), 2);

    picture->MarkChanged();  // a whole-picture change sends it all
    EXPECT_EQ(hue(Render(), bottom_right), 1);
}

TEST(LitVariants, EverySetOfFeaturesBuilds) {
    // Each draw's lit program leaves out what it does not use; every combination must still
    // compile and link (its stages agree on what they pass between them).
    std::string why;
    if (!EnsureGlContext(&why)) GTEST_SKIP() << why;
    GlShaderLibrary library;
    ASSERT_TRUE(library.Build()) << library.error();
    for (unsigned features = 0; features <= lit_feature::kAll; ++features) {
        if ((features & lit_feature::kShadowsHard) && (features & lit_feature::kShadowsSoft)) continue;
        const GlProgram& program = library.Standard(features);
        EXPECT_TRUE(program.valid()) << "features " << features << ": " << program.error();
    }
    EXPECT_EQ(&library.Standard(lit_feature::kAll & ~lit_feature::kShadowsHard), &library.standard);
}

TEST(GlProgramErrors, NameTheProgramAndTheStage) {
    std::string why;
    if (!EnsureGlContext(&why)) GTEST_SKIP() << why;
    const char* vertex = "void main() { gl_Position = vec4(0.0); }";
    GlProgram program;
    EXPECT_FALSE(program.Build("Chrome", vertex, "out vec4 o; void main() { o = undefined_thing; }"));
    EXPECT_NE(program.error().find("Chrome"), std::string::npos);
    EXPECT_NE(program.error().find("fragment"), std::string::npos);
    EXPECT_FALSE(program.valid());
    EXPECT_FALSE(program.Build("Chrome", "void main() { nope }", "void main() {}"));
    EXPECT_NE(program.error().find("vertex"), std::string::npos);
    EXPECT_TRUE(program.Build("Fine", vertex, "out vec4 o; void main() { o = vec4(1.0); }"));
    EXPECT_EQ(program.Location("u_missing"), -1);
}

}  // namespace
}  // namespace ts::testing
