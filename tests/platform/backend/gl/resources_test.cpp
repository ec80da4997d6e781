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
