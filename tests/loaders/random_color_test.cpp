/*
 * Checks randomly drawn paint, livery and neon colours on the materials that renderers and
 * projectors end up with. BootPainted builds a road scene with a rolling body and a kit part that
 * copies it, runs one frame and hands back the engine with pointers into its scene. The tests then
 * compare the component fields with the material properties, and check that the material both
 * renderers began with is left alone. The neon test builds a smaller scene of its own around a
 * projector.
 */
#include "loaders/random_color.h"

#include <gtest/gtest.h>

#include "loaders/random_neon_color.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"

namespace ts {
namespace {

struct Painted {
    // The raw pointers below lead into this engine's scene, so they are valid only while the
    // engine lives. Moving the struct moves just the pointer to the engine, not the scene objects.
    std::unique_ptr<Engine> engine;
    RandomColor* roller = nullptr;
    RandomColor* copy = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* part = nullptr;
    std::shared_ptr<Material> shared;  // the material both renderers were set up with
    uint64_t shared_version = 0;
    std::vector<std::shared_ptr<Texture>> liveries;
};

// A body renderer (slot 1 painted) with a roller and a kit part whose copy is created, and so
// starts, before the roller.
Painted BootPainted(uint64_t seed, int livery_count, const std::string& shader = "") {
    Painted p;
    p.engine = std::make_unique<Engine>(EngineConfig{seed});
    p.shared = std::make_shared<Material>(shaders::kStandard, "Shared");
    p.shared->SetMainTexture(std::make_shared<Texture>());
    // Read after the texture is set, so that this set-up write cannot be taken for a later change
    // to the shared material.
    p.shared_version = p.shared->version();
    for (int i = 0; i < livery_count; ++i) p.liveries.push_back(std::make_shared<Texture>());
    // The builder fills in p through a reference to the local variable, so the boot and the first
    // frame must both happen before the return.
    p.engine->scenes().Register({"Road", [&](Scene& s) {
                                     GameObject& part = s.CreateObject("Part");
                                     p.part = &part.AddComponent<MeshRenderer>();
                                     p.part->materials = {p.shared};
                                     p.copy = &part.AddComponent<RandomColor>();
                                     // With Controller off this component takes its values from
                                     // the one in script instead of keeping a roll of its own.
                                     p.copy->Controller = false;
                                     p.copy->LiveryTexture = p.liveries;
                                     GameObject& body = s.CreateObject("Body");
                                     p.body = &body.AddComponent<MeshRenderer>();
                                     // Slot 0 holds an unrelated material, so a roller that
                                     // ignored MatIndex would paint the wrong slot and fail the
                                     // checks on materials[1].
                                     p.body->materials = {std::make_shared<Material>(), p.shared};
                                     p.roller = &body.AddComponent<RandomColor>();
                                     p.roller->MatIndex = 1;
                                     p.roller->shader = shader;
                                     p.roller->LiveryTexture = p.liveries;
                                     // Linked last because the roller does not exist yet when the
                                     // part is built.
                                     p.copy->script = p.roller;
                                 }});
    p.engine->Boot("Road");
    p.engine->Frame(1.f / 60);
    return p;
}

TEST(RandomColorTest, DrawsStayInTheirRangesAndReachTheMaterial) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Painted p = BootPainted(seed, 4);
        const RandomColor& r = *p.roller;
        SCOPED_TRACE(seed);
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(r.color[c], 0.f);
            ASSERT_LE(r.color[c], 1.f);
            ASSERT_GE(r.EmitColor[c], 0.f);
            ASSERT_LE(r.EmitColor[c], 1.5f);
        }
        // Alpha is not drawn: the paint is fixed at 1 and the emission at 1.5, the top of its
        // channel range.
        ASSERT_EQ(r.color.a, 1.f);
        ASSERT_EQ(r.EmitColor.a, 1.5f);
        ASSERT_GE(r.metal, 0.f);
        ASSERT_LE(r.metal, 1.f);
        ASSERT_GE(r.gloss, 0.4f);
        ASSERT_LE(r.gloss, 1.f);
        ASSERT_GE(r.LiveryIndex, 0);
        // The upper bound is exclusive: four liveries allow 0 to 3. Asserting it here keeps the
        // lookup in liveries below within the vector.
        ASSERT_LT(r.LiveryIndex, 4);

        const Material& m = *p.body->materials[1];
        // The renderer's slot and CarMaterial must be one object; otherwise the checks below could
        // pass on a material that is not drawn.
        ASSERT_EQ(&m, r.CarMaterial.get());
        EXPECT_EQ(m.GetColor(props::kColor), r.color);
        EXPECT_EQ(m.GetColor(props::kEmissionColor), r.EmitColor);
        EXPECT_EQ(m.GetFloat(props::kGlossiness), r.gloss);
        EXPECT_EQ(m.GetFloat(props::kMetallic), r.metal);
        EXPECT_EQ(m.mainTexture(), p.liveries[static_cast<size_t>(r.LiveryIndex)]);
    }
}

// The copy started first, yet shows the roller's look on a material of its own; the material both
// were set up with (shared with other cars) keeps its paint.
TEST(RandomColorTest, ACopyShowsTheRollersFiveValues) {
    Painted p = BootPainted(9, 6, std::string(shaders::kUnlit));
    const RandomColor &r = *p.roller, &c = *p.copy;
    EXPECT_EQ(c.color, r.color);
    EXPECT_EQ(c.metal, r.metal);
    EXPECT_EQ(c.gloss, r.gloss);
    EXPECT_EQ(c.EmitColor, r.EmitColor);
    EXPECT_EQ(c.LiveryIndex, r.LiveryIndex);
    const Material& copied = *p.part->materials[0];
    EXPECT_NE(&copied, p.shared.get());
    EXPECT_NE(&copied, r.CarMaterial.get());
    EXPECT_EQ(copied.GetColor(props::kColor), r.color);
    EXPECT_EQ(copied.mainTexture(), r.CarMaterial->mainTexture());
    EXPECT_EQ(r.CarMaterial->shader(), shaders::kUnlit);
    EXPECT_EQ(copied.shader(), shaders::kStandard);  // a copy keeps its slot's shader unless told
    // An unchanged version shows that neither component wrote to the shared material, even if a
    // write had put back the same value.
    EXPECT_EQ(p.shared->version(), p.shared_version);
}

// With one livery each seed has to give index 0 and that texture. With none the index is still 0,
// but nothing is looked up and the material keeps the texture it was set up with.
TEST(RandomColorTest, LiveryListsOfOneAndNone) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        Painted one = BootPainted(seed, 1);
        EXPECT_EQ(one.roller->LiveryIndex, 0);
        EXPECT_EQ(one.roller->CarMaterial->mainTexture(), one.liveries[0]);
    }
    Painted none = BootPainted(3, 0);
    EXPECT_EQ(none.roller->LiveryIndex, 0);
    EXPECT_EQ(none.roller->CarMaterial->mainTexture(), none.shared->mainTexture());
}

TEST(RandomNeonColorTest, TheProjectorGetsANewOpaqueColourWithTheGlowPicture) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Engine engine{EngineConfig{seed}};
        auto built = std::make_shared<Material>(shaders::kProjector, "Built");
        auto glow = std::make_shared<Texture>();
        RandomNeonColor* neon = nullptr;
        Projector* projector = nullptr;
        engine.scenes().Register({"Road", [&](Scene& s) {
                                      GameObject& go = s.CreateObject("NeonProjector");
                                      projector = &go.AddComponent<Projector>();
                                      projector->material = built;
                                      neon = &go.AddComponent<RandomNeonColor>();
                                      neon->texture = glow;
                                  }});
        engine.Boot("Road");
        engine.Frame(1.f / 60);
        SCOPED_TRACE(seed);
        ASSERT_EQ(projector->material, neon->NeonMat);
        // The test still holds built, so its address cannot be reused and a differing pointer
        // proves that a new material was made.
        ASSERT_NE(projector->material, built);
        const Material& m = *neon->NeonMat;
        EXPECT_EQ(m.shader(), shaders::kProjector);
        EXPECT_EQ(m.GetColor(props::kColor), neon->color);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(neon->color[c], 0.f);
            EXPECT_LE(neon->color[c], 1.f);
        }
        EXPECT_EQ(neon->color.a, 1.f);
        // The one glow picture has to fill both projector textures.
        EXPECT_EQ(m.GetTexture("_ShadowTex"), glow);
        EXPECT_EQ(m.GetTexture("_FalloffTex"), glow);
    }
}

}  // namespace
}  // namespace ts
