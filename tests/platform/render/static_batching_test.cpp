// Scenery merged per material and ground cell; what is chosen to stay, or blends, keeps its renderer.

#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/static_batching.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// A 2 × 2 quad lying on the ground.
std::shared_ptr<Mesh> Tile() {
    auto m = std::make_shared<Mesh>("Tile");
    m->SetVertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    m->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Two triangles per tile; the merged batch's triangle count is later halved to get back to
    // tiles.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    return m;
}

// Adds one tile at a world position, whatever the parent's own offset, with a mesh of its own. The
// returned renderer belongs to the scene.
MeshRenderer& AddTile(Scene& s, Transform* parent, glm::vec3 at, std::shared_ptr<Material> material,
                      const char* name = "Tile") {
    GameObject& go = s.CreateObject(name, parent);
    go.transform().SetPosition(at);
    go.AddComponent<MeshFilter>().mesh = Tile();
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.materials = {std::move(material)};
    return r;
}

TEST(CombineStatic, MergesPerMaterialAndCellAndLeavesGlassAndChosenObjects) {
    testing::EngineFixture f;
    StaticBatchResult result;
    std::vector<MeshRenderer*> kept;
    MeshRenderer* merged_one = nullptr;
    f.Boot([&](Scene& s) {
        GameObject& root = s.CreateObject("Streets");
        // The parent is moved off the origin so that mixing up local and world space while merging
        // would shift the result.
        root.transform().SetPosition({100.f, 0.f, 0.f});
        Transform* r = &root.transform();
        auto asphalt = std::make_shared<Material>(shaders::kStandard, "Asphalt");
        auto kerb = std::make_shared<Material>(shaders::kStandard, "Kerb");
        auto glass = std::make_shared<Material>(shaders::kGlass, "Glass");
        glass->renderQueue = render_queue::kTransparent;
        merged_one = &AddTile(s, r, {100.f, 0.f, 0.f}, asphalt);
        AddTile(s, r, {104.f, 0.f, 0.f}, asphalt);
        AddTile(s, r, {108.f, 0.f, 2.f}, kerb);
        AddTile(s, r, {500.f, 0.f, 0.f}, asphalt);  // another cell
        // A lamp post merges; its light stays where it was.
        MeshRenderer& post = AddTile(s, r, {102.f, 0.f, 0.f}, asphalt, "Lamp");
        // The light sits on a child of the post, so merging the post's mesh must not remove the
        // object itself.
        s.CreateObject("Bulb", &post.transform()).AddComponent<Light>();
        kept = {&AddTile(s, r, {103.f, 0.f, 0.f}, glass), &AddTile(s, r, {105.f, 0.f, 0.f}, asphalt, "Water")};
        GameObject& hidden = AddTile(s, r, {106.f, 0.f, 0.f}, asphalt).gameObject();
        // An inactive object takes no part: it is missing from the counts and from the bounds
        // checked below.
        hidden.SetActive(false);
        result = CombineStatic(root, [](const GameObject& o) { return o.name() == "Water"; });
    });
    EXPECT_EQ(result.batches, 3) << "asphalt here, kerb here, asphalt far off";
    // Asphalt at 100, 102 (the lamp post), 104 and 500, and the kerb at 108.
    EXPECT_EQ(result.renderers, 5);
    EXPECT_FALSE(merged_one->enabled());
    for (MeshRenderer* r : kept) EXPECT_TRUE(r->enabled()) << r->gameObject().name();

    // The batches stand where their pieces stood, in world space.
    int asphalt_tiles = 0, shadow_stand_ins = 0;
    // The merged objects are added as children of the root and are recognised by the start of
    // their names.
    for (Transform* child : f.scene().Find("Streets")->transform().children()) {
        if (child->gameObject().name().rfind("StaticShadow", 0) == 0) {
            ++shadow_stand_ins;
            EXPECT_TRUE(child->gameObject().GetComponent<MeshRenderer>()->shadowsOnly);
        }
        if (child->gameObject().name().rfind("StaticBatch", 0) != 0) continue;
        auto* renderer = child->gameObject().GetComponent<MeshRenderer>();
        EXPECT_FALSE(renderer->castShadows) << "its cell's stand-in casts for it";
        const Bounds b = renderer->WorldBounds();
        // Two batches are asphalt; the position picks the near one over the one around x = 500.
        if (renderer->material()->name == "Asphalt" && b.center.x < 300.f) {
            asphalt_tiles = renderer->mesh()->triangleCount() / 2;
            // Tiles at 100, 102 and 104 reach 1 to each side, so the batch spans 99 to 105. Had
            // the water at 105 or the hidden tile at 106 been merged, it would end at 106 or 107.
            EXPECT_NEAR(b.min().x, 99.f, 1e-4f);
            EXPECT_NEAR(b.max().x, 105.f, 1e-4f);
        }
    }
    EXPECT_EQ(asphalt_tiles, 3);
    EXPECT_EQ(shadow_stand_ins, 2) << "one per cell, whatever the materials";
    EXPECT_NE(f.scene().Find("Streets/Lamp/Bulb"), nullptr);
}

}  // namespace
}  // namespace ts
