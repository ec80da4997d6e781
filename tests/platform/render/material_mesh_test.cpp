/*
 * Checks what callers read back from materials, meshes and textures after a change, and how
 * version counters announce that change. The mesh and texture tests on partial updates share one
 * pattern: note version(), make changes, then ask ChangedOnlyVertices or ChangedOnlyIn with the
 * noted number. True comes with the smallest range or block to take over; false means the holder
 * of that version needs the whole thing. OwnMaterialTintsOneRendererOnly boots an engine scene for
 * its components, while the other tests build their objects directly.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

TEST(Material, NamedPropertiesAndShaderDefaults) {
    Material m(shaders::kStandard, "Paint");
    EXPECT_EQ(m.color(), colors::kWhite);
    EXPECT_TRUE(m.HasProperty(props::kGlossiness));
    EXPECT_FALSE(m.HasProperty("_Nope"));
    // A name the material does not have gives back the caller's fallback, here 7, instead of
    // failing.
    EXPECT_EQ(m.GetFloat("_Nope", 7.f), 7.f);
    EXPECT_FALSE(m.transparent());

    // Noted before a colour, a float and a texture are set. The check below asks only for growth,
    // so it does not fix how many steps a setter adds.
    const uint64_t before = m.version();
    m.SetColor(props::kEmissionColor, colors::kRed);
    m.SetFloat(props::kSnowIntensity, 0.4f);
    auto tex = std::make_shared<Texture>(4, 4);
    m.SetTexture(props::kMainTex, tex);
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.GetColor(props::kEmissionColor), colors::kRed);
    EXPECT_EQ(m.GetFloat(props::kSnowIntensity), 0.4f);
    EXPECT_EQ(m.mainTexture(), tex);

    // Nothing but the shader is chosen here, so transparency, the decals slot and an alpha below 1
    // all come from its defaults.
    Material glass(shaders::kGlass);
    EXPECT_TRUE(glass.transparent());
    EXPECT_TRUE(glass.HasProperty(props::kDecalsLayer));
    EXPECT_LT(glass.color().a, 1.f) << "glass starts see-through";
}

TEST(Material, CloneHasIndependentPropertiesAndSharesTextures) {
    auto original = std::make_shared<Material>(shaders::kStandard);
    auto tex = std::make_shared<Texture>(2, 2);
    original->SetTexture(props::kDecalsLayer, tex);
    original->SetColor(colors::kBlue);
    // The decal texture and the blue are set before cloning, so the copy starts with both. The
    // writes after it must stay on the copy's side.
    auto copy = original->Clone();
    copy->SetColor(colors::kRed);
    copy->SetFloat(props::kMetallic, 1.f);
    EXPECT_EQ(original->color(), colors::kBlue);
    EXPECT_EQ(original->GetFloat(props::kMetallic), 0.f);
    EXPECT_EQ(copy->GetTexture(props::kDecalsLayer), tex);
    // Original and copy have each taken two setter calls, so counters starting from the same
    // number and rising by one a call would tie here.
    EXPECT_NE(copy->version(), original->version());
}

TEST(Material, OwnMaterialTintsOneRendererOnly) {
    testing::EngineFixture f;
    MeshRenderer *a = nullptr, *b = nullptr;
    auto shared = std::make_shared<Material>();
    // The callback has run by the time Boot returns, so a and b can be used right after it.
    f.Boot([&](Scene& s) {
        a = &s.CreateObject("A").AddComponent<MeshRenderer>();
        b = &s.CreateObject("B").AddComponent<MeshRenderer>();
        a->SetMaterial(shared);
        b->SetMaterial(shared);
    });
    // The first call swaps a's shared material for a private copy. The red must then show on
    // neither b nor the shared material, which keeps its default white.
    auto own = a->OwnMaterial();
    own->SetColor(colors::kRed);
    EXPECT_EQ(a->OwnMaterial(), own) << "a second call keeps the same copy";
    EXPECT_EQ(b->material(), shared);
    EXPECT_EQ(shared->color(), colors::kWhite);
}

// Two triangles sharing an edge, folded 90° along it: shared vertices average both faces.
Mesh FoldedQuad() {
    Mesh m;
    // Vertices 0 and 1 form the shared edge along y. Vertex 2 lies out on x and vertex 3 out on z,
    // so one face lies in the plane z = 0 and the other in x = 0.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetTriangles({0, 1, 2, 0, 3, 1});
    return m;
}

TEST(Mesh, SmoothNormalsAverageTheFacesOfSharedVertices) {
    Mesh m = FoldedQuad();
    m.RecalculateNormals();
    // Face 0 (clockwise seen from -z) faces -z; face 1 faces -x (seen from -x: 0, 3, 1 is clockwise).
    EXPECT_NEAR(glm::length(m.normals()[2] - glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(m.normals()[3] - glm::vec3(-1, 0, 0)), 0.f, 1e-5f);
    // Both faces have the same area and the same angle at each shared vertex, so the average is
    // the same however faces are weighted: about (-0.707, 0, -0.707).
    const glm::vec3 shared = glm::normalize(glm::vec3(-1, 0, -1));
    EXPECT_NEAR(glm::length(m.normals()[0] - shared), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(m.normals()[1] - shared), 0.f, 1e-5f);
}

TEST(Mesh, InPlaceVertexUpdatesReportTheirRangeUntilAFullSet) {
    Mesh m;
    m.SetVertices(std::vector<glm::vec3>(6, glm::vec3(0.f)));
    m.SetNormals(std::vector<glm::vec3>(6, glm::vec3(0, 1, 0)));
    // Plays the part of the version an uploaded copy was made from; the questions below are asked
    // relative to it.
    const uint64_t uploaded = m.version();
    Mesh::VertexRange range;
    EXPECT_FALSE(m.ChangedOnlyVertices(uploaded, range)) << "nothing partial yet";
    const glm::vec3 two[2] = {{1, 0, 0}, {0, 0, 5}};
    // The first write covers vertices 4 and 5, the second vertex 1 alone. The answer is one
    // unbroken range, so it runs from 1 to 5 with a count of 5, although 2 and 3 were not touched.
    ASSERT_TRUE(m.UpdateVertices(4, two, two));
    ASSERT_TRUE(m.UpdateVertices(1, std::span(two, 1), std::span(two, 1)));
    EXPECT_GT(m.version(), uploaded);
    ASSERT_TRUE(m.ChangedOnlyVertices(uploaded, range));
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.count, 5);
    EXPECT_EQ(m.vertices()[5], glm::vec3(0, 0, 5));
    EXPECT_FLOAT_EQ(m.bounds().max().z, 5.f) << "the bounds take the new positions in";
    // Two vertices from index 5 would need 7 where the mesh has 6, so the call is refused.
    EXPECT_FALSE(m.UpdateVertices(5, two, two)) << "past the end";
    EXPECT_FALSE(m.ChangedOnlyVertices(uploaded - 1, range)) << "a copy older than the range needs it all";
    // Replacing the whole normal array counts as a full set, even though its size is unchanged and
    // the positions stay as they were.
    m.SetNormals(std::vector<glm::vec3>(6, glm::vec3(0, 0, 1)));
    EXPECT_FALSE(m.ChangedOnlyVertices(uploaded, range)) << "a full set ends the range";
}

TEST(Mesh, BoundsFollowVerticesAndCombineAppliesMatrices) {
    Mesh m = FoldedQuad();
    EXPECT_EQ(m.bounds().min(), glm::vec3(0.f));
    EXPECT_EQ(m.bounds().max(), glm::vec3(1.f));
    m.SetUv({{0, 0}, {0, 1}, {1, 0}, {1, 1}});

    Mesh plain;  // no UVs: Combine fills zeros for it
    plain.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    plain.SetTriangles({0, 2, 1});
    glm::mat4 moved(1.f);
    // glm stores matrices by column, so column 3 is the translation: 10 along x.
    moved[3] = glm::vec4(10.f, 0.f, 0.f, 1.f);
    CombineInstance parts[] = {{&m, glm::mat4(1.f)}, {&plain, moved}};
    // Passing false keeps one submesh per part; without it, as in the next test, the triangles end
    // up together in submesh 0.
    Mesh both = Mesh::Combine(parts, false);
    EXPECT_EQ(both.vertexCount(), 7);
    EXPECT_EQ(both.subMeshCount(), 2);
    EXPECT_EQ(both.triangleCount(), 3);
    // The second part's indices 0, 2, 1 are shifted by the 4 vertices of the first part.
    EXPECT_EQ(both.triangles(1), (std::vector<uint32_t>{4, 6, 5}));
    EXPECT_EQ(both.uv().size(), 7u);
    // x is the moved part's 1 + 10, while the 1 in z comes from the folded quad.
    EXPECT_EQ(both.bounds().max(), glm::vec3(11.f, 1.f, 1.f));
    std::string why;
    EXPECT_TRUE(both.Validate(&why)) << why;

    // SetTriangles accepts an index beyond the 7 vertices; Validate is what finds it, and its
    // message names the index.
    both.SetTriangles({0, 1, 99}, 1);
    EXPECT_FALSE(both.Validate(&why));
    EXPECT_NE(why.find("99"), std::string::npos);
}

TEST(Mesh, CombiningOneSubmeshOfSeveralTakesOnlyTheVerticesItUses) {
    // Two materials on one piece: a quad (vertices 0-3) and a triangle (vertices 4-6).
    Mesh piece;
    piece.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    piece.SetNormals(std::vector<glm::vec3>(7, glm::vec3(0, 0, -1)));
    piece.SetSubMeshCount(2);
    piece.SetTriangles({0, 2, 1, 1, 2, 3}, 0);
    piece.SetTriangles({4, 6, 5}, 1);
    glm::mat4 moved(1.f);
    moved[3] = glm::vec4(0.f, 0.f, 10.f, 1.f);
    // As static batching asks: one submesh per material group, here both into one batch.
    CombineInstance parts[] = {{&piece, moved, 1}, {&piece, glm::mat4(1.f), 0}};
    // Parts are joined in list order, so the triangle, moved 10 along z, comes before the unmoved
    // quad.
    Mesh batch = Mesh::Combine(parts);
    EXPECT_EQ(batch.vertexCount(), 7) << "3 + 4, not 7 + 7";
    // Looks positions up through the indices, so the test fixes the order and winding of the
    // triangles but not how the batch numbers its vertices.
    auto corners = [](const Mesh& m) {
        std::vector<glm::vec3> out;
        for (uint32_t i : m.triangles(0)) out.push_back(m.vertices()[i]);
        return out;
    };
    EXPECT_EQ(corners(batch), (std::vector<glm::vec3>{{5, 0, 10}, {5, 1, 10}, {6, 0, 10}, {0, 0, 0}, {0, 1, 0},
                                                      {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(batch.normals().size(), 7u);
    std::string why;
    EXPECT_TRUE(batch.Validate(&why)) << why;
}

TEST(Texture, PixelsAreTopRowFirstAndUvRunsUp) {
    Texture t(2, 2, colors::kBlack);
    t.SetPixel(0, 0, colors::kRed);  // top left
    EXPECT_EQ(t.pixels()[0], 255);
    // On a 2 by 2 picture the texel centres lie at 0.25 and 0.75. A v of 0.75 is therefore the
    // upper row, and sampling exactly on a centre blends in no neighbour.
    EXPECT_EQ(t.GetPixelBilinear(0.25f, 0.75f), colors::kRed);
    EXPECT_EQ(t.UvToPixel({0.f, 1.f}), glm::vec2(0.f, 0.f));
    const uint64_t v = t.version();
    t.Fill(colors::kWhite);
    EXPECT_GT(t.version(), v);
    // Three bytes cannot hold four pixels, so the data is refused.
    EXPECT_FALSE(t.SetPixels(std::vector<uint8_t>(3)));
}

// The GPU side asks which block changed since the version it holds; anything it cannot be told
// exactly (a whole-picture change, history it missed) means "take it all".
TEST(Texture, BlockChangesReportTheirUnionSinceAVersionUntilAWholeChange) {
    Texture t(16, 8, colors::kBlack);
    TexelRect block;
    const uint64_t uploaded = t.version();
    // A holder that is up to date gets true with an empty block. ChangedOnlyVertices differs: it
    // answers false until a partial update has been made.
    EXPECT_TRUE(t.ChangedOnlyIn(uploaded, block));
    EXPECT_TRUE(block.empty()) << "nothing changed";

    // Asking for writable pixels already counts as the change, with no MarkChanged after it. A
    // rect is two corners with the far one left out, so this one covers columns 2 and 3 of rows 1
    // and 2.
    t.MutablePixels({2, 1, 4, 3})[0] = 7;
    const uint64_t middle = t.version();
    t.MarkChanged({10, 5, 30, 12});  // clipped to the picture
    // The union is a single rect around both blocks: the smaller near corner (2, 1) and the larger
    // far corner (16, 8), including texels that neither block touched.
    ASSERT_TRUE(t.ChangedOnlyIn(uploaded, block));
    EXPECT_EQ(block, (TexelRect{2, 1, 16, 8}));
    ASSERT_TRUE(t.ChangedOnlyIn(middle, block));
    EXPECT_EQ(block, (TexelRect{10, 5, 16, 8})) << "only what came after that version";
    EXPECT_FALSE(t.ChangedOnlyIn(uploaded - 1, block)) << "a copy older than the first block needs it all";

    // Only the last few blocks are remembered: a copy older than those takes everything.
    for (int i = 0; i < 40; ++i) t.MarkChanged({i % 16, 0, i % 16 + 1, 1});
    EXPECT_FALSE(t.ChangedOnlyIn(middle, block));
    // Forgetting old blocks must not spoil exact answers for a version noted after them.
    const uint64_t recent = t.version();
    t.MarkChanged({0, 7, 1, 8});
    ASSERT_TRUE(t.ChangedOnlyIn(recent, block));
    EXPECT_EQ(block, (TexelRect{0, 7, 1, 8}));

    const uint64_t before_fill = t.version();
    t.Fill(colors::kWhite);
    EXPECT_FALSE(t.ChangedOnlyIn(before_fill, block));
    // Reporting only this one texel to a holder from before the fill would leave the rest of its
    // picture black.
    t.MarkChanged({0, 0, 1, 1});
    EXPECT_FALSE(t.ChangedOnlyIn(before_fill, block)) << "the fill before the block still needs it all";
    EXPECT_FALSE(Texture(t).ChangedOnlyIn(before_fill, block)) << "a copy is a new picture";
}

TEST(Texture, AFillReachesEveryPixelOfAnySize) {
    // Sizes whose byte counts are no power of two, colours with and without equal bytes.
    for (const Color c : {Color{0.2f, 0.4f, 0.6f, 0.8f}, colors::kWhite, colors::kClear}) {
        for (const glm::ivec2 size : {glm::ivec2{1, 1}, glm::ivec2{3, 5}, glm::ivec2{33, 7}}) {
            Texture t(size.x, size.y, c);
            const Rgba8 want = ToRgba8(c);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) ASSERT_EQ(t.GetPixel32(x, y), want) << x << "," << y;
            // The loop above checks the constructor's fill. Here the last pixel is enough, as it
            // is the one a fill that stops short would miss.
            t.Fill(colors::kRed);
            EXPECT_EQ(t.GetPixel32(size.x - 1, size.y - 1), ToRgba8(colors::kRed));
        }
    }
}

}  // namespace
}  // namespace ts
