/*
 * Builds one of nearly everything the world is made of in a single test scene and checks the
 * results as the game would meet them. The fixture boots an engine whose scene callback calls the
 * builders and keeps a pointer to each root. One test walks those roots for sound meshes and
 * complete materials, while the others find pieces by tag, path or name. Renaming a piece or a
 * moving part therefore fails here as well as in whatever looks it up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "mesh_checks.h"
#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace ts {
namespace {

using testing::WellFormed;

// Every test gets its own engine and scene, so pieces added by one test are not seen by another.
class WorldAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        // The builders return references into the scene, and roots keeps their addresses without
        // owning them. They may be used as long as the engine's scene lives.
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      roots = {&BuildGarageRoom(s),
                                               &BuildRoad(s, RoadPiece::Straight),
                                               &BuildRoad(s, RoadPiece::Curve),
                                               &BuildRoad(s, RoadPiece::Junction),
                                               &BuildTerrain(s, nullptr, 7u, 60.f),
                                               &BuildWater(s, 40.f),
                                               &BuildStreetLight(s),
                                               &BuildTree(s, TreeKind::Round),
                                               &BuildTree(s, TreeKind::Pine),
                                               &BuildCheckpoint(s, CheckpointKind::Arch),
                                               &BuildCheckpoint(s, CheckpointKind::Ring),
                                               &BuildDoor(s),
                                               &BuildGate(s),
                                               &BuildCone(s),
                                               &BuildBarrier(s, BarrierKind::Concrete),
                                               &BuildBarrier(s, BarrierKind::Striped),
                                               &BuildFerry(s),
                                               &BuildBoat(s, 0),
                                               &BuildBoat(s, 1),
                                               &BuildBus(s),
                                               &BuildTruck(s),
                                               &BuildTrailer(s),
                                               &BuildPlane(s)};
                                      // Presets are added by count, so a new one is covered by the
                                      // mesh checks without a change here.
                                      for (int i = 0; i < kBuildingPresetCount; ++i)
                                          roots.push_back(&BuildBuilding(s, BuildingPreset(i)));
                                  }});
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // booted scene.
        ASSERT_TRUE(engine.Boot("Test"));
    }
    Engine engine;
    std::vector<GameObject*> roots;
};

TEST_F(WorldAssets, EveryPieceIsWellFormedAndFullyDressed) {
    int meshes = 0;
    for (GameObject* root : roots) {
        SCOPED_TRACE(root->name());
        auto filters = root->GetComponentsInChildren<MeshFilter>(true);
        // Without this a piece that built no mesh would pass, because the loop below would have
        // nothing to check.
        ASSERT_FALSE(filters.empty());
        for (MeshFilter* f : filters) {
            ASSERT_TRUE(f->mesh);
            EXPECT_TRUE(WellFormed(*f->mesh));
            auto* r = f->gameObject().GetComponent<MeshRenderer>();
            ASSERT_TRUE(r);
            // Each submesh is drawn with the material at its own index, so the two counts must
            // match and no slot may be empty.
            EXPECT_EQ(static_cast<int>(r->materials.size()), f->mesh->subMeshCount()) << f->mesh->name;
            for (const auto& m : r->materials) EXPECT_TRUE(m);
            ++meshes;
        }
    }
    // Guards the loops themselves: if roots came back short, the checks above would pass without
    // having looked at much.
    EXPECT_GT(meshes, 30);
}

TEST_F(WorldAssets, PiecesCarryTheTagsAndMovingPartsTheGameLooksFor) {
    Scene& s = engine.activeScene();
    // One each for the straight, the curve and the junction built in SetUp.
    EXPECT_EQ(s.FindGameObjectsWithTag("Road").size(), 3u);
    EXPECT_TRUE(s.FindWithTag("Water"));
    EXPECT_TRUE(s.FindWithTag("Bus"));
    for (const char* path :
         {"GarageRoom/Turntable", "Door/DoorPanel", "Gate/GateBar", "Ferry/Ramp", "Truck/Hitch",
          "Trailer/Hitch", "Plane/Propeller", "Bus/WheelFL", "Bus/WheelRR", "StreetLight/Lamp"})
        EXPECT_TRUE(s.Find(path)) << path;
    EXPECT_TRUE(s.Find("StreetLight/Lamp")->GetComponent<Light>());
}

TEST_F(WorldAssets, RoadPiecesMeetWhereTheySay) {
    auto bounds = [&](const char* name) {
        // Reads the mesh on the piece's root object, in the mesh's own space, so where the piece
        // stands in the scene plays no part.
        return engine.activeScene().Find(name)->GetComponent<MeshFilter>()->mesh->bounds();
    };
    const Bounds straight = bounds("RoadStraight");
    EXPECT_NEAR(straight.min().z, 0.f, 0.01f);
    EXPECT_NEAR(straight.max().z, kRoadLength, 0.01f);
    const Bounds curve = bounds("RoadCurve");
    // Centre line from the origin to (R, 0, R); the outer kerb reaches past R + half the width.
    EXPECT_NEAR(curve.max().z, kCurveRadius + kRoadWidth * 0.5f + 0.42f, 0.05f);
    // The curve turns about (R, 0, 0), and its outer kerb has the radius R + half the width +
    // 0.42. Taking that from the centre's x leaves -half the width - 0.42: R cancels out.
    EXPECT_NEAR(curve.min().x, -kRoadWidth * 0.5f - 0.42f, 0.05f);
}

TEST_F(WorldAssets, SharedPiecesShareTheirMesh) {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Scene& s = engine.activeScene();
    a = &BuildCone(s);
    b = &BuildCone(s);
    // Compares the mesh handles and not their contents: two equal but separate meshes would fail.
    EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh, b->GetComponent<MeshFilter>()->mesh);
    BuildingStyle tall = BuildingPreset(4), low = BuildingPreset(0);
    // The factor makes this a check of real proportions. If the low preset were 10 units high, the
    // tall one would have to exceed 30.
    EXPECT_GT(BuildBuilding(s, tall).GetComponent<MeshFilter>()->mesh->bounds().size().y,
              BuildBuilding(s, low).GetComponent<MeshFilter>()->mesh->bounds().size().y * 3.f);
}

}  // namespace
}  // namespace ts
