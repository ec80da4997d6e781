// A model's still parts drawn as one mesh per material near the camera and as one draw far off;
// what the game changes (a part switched off, a moving part) shows, and a model that never keeps
// still is handed back to its parts.

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/merged_parts.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// Draws nothing, so frames can run without a graphics device; the tests read the state of the
// merge instead of a picture.
struct NoDrawing : RenderBackend {
    void RenderFrame(Engine&, RenderSystem&) override {}
};

// One triangle per part, so a triangle count in these tests equals the number of parts in the
// merge.
std::shared_ptr<Mesh> Tri() {
    auto m = std::make_shared<Mesh>("Tri");
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->SetTriangles({0, 1, 2});
    m->RecalculateNormals();
    return m;
}

// Parts handed the same material pointer, such as Body and Bumper, share a submesh when merged
// near the camera.
MeshRenderer& Part(Scene& s, Transform* parent, const char* name, std::shared_ptr<Material> material) {
    GameObject& go = s.CreateObject(name, parent);
    go.AddComponent<MeshFilter>().mesh = Tri();
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.materials = {std::move(material)};
    return r;
}

// Sets up a car 5 units along z with five parts: Body and Bumper in paint, Grille and WheelFL in
// trim, and Glass. Bumper, Grille and Glass hang under Body, while the wheel hangs directly under
// the car.
class MergedPartsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        f.engine.System<RenderSystem>().SetBackend(&backend);
        f.Boot([this](Scene& s) {
            GameObject& cam = s.CreateObject("Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<Camera>();
            camera = &cam.transform();
            GameObject& car = s.CreateObject("Car");
            car.transform().SetPosition({0.f, 0.f, 5.f});
            auto paint = std::make_shared<Material>(shaders::kStandard, "Paint");
            paint->SetColor({0.8f, 0.1f, 0.1f, 1.f});
            auto trim = std::make_shared<Material>(shaders::kStandard, "Trim");
            auto glass = std::make_shared<Material>(shaders::kGlass, "Glass");
            glass->renderQueue = render_queue::kTransparent;
            body = &Part(s, &car.transform(), "Body", paint);
            bumper = &Part(s, &body->transform(), "Bumper", paint);
            Part(s, &body->transform(), "Grille", trim);
            window = &Part(s, &body->transform(), "Glass", glass);
            wheel = &Part(s, &car.transform(), "WheelFL", trim);
            // The predicate picks the parts expected to move, here by the name prefix "Wheel".
            // Near the camera they stay out of the still merge.
            merged = &MergedParts::AddTo(car, [](const GameObject& o) { return o.name().rfind("Wheel", 0) == 0; });
        });
    }
    // Takes the backend's address out of the render system while both still exist.
    void TearDown() override { f.engine.System<RenderSystem>().SetBackend(nullptr); }
    // Counts as 0 when there is no merged mesh, so tests can ask at any time.
    int Submeshes() { return merged->mesh() ? merged->mesh()->subMeshCount() : 0; }
    int Triangles() { return merged->mesh() ? merged->mesh()->triangleCount() : 0; }

    // Declared before f, so it is destroyed after the engine that was given its address.
    NoDrawing backend;
    testing::EngineFixture f;
    Transform* camera = nullptr;
    MergedParts* merged = nullptr;
    MeshRenderer *body = nullptr, *bumper = nullptr, *window = nullptr, *wheel = nullptr;
};

TEST_F(MergedPartsTest, NearOneSubmeshPerMaterialFarOneDrawAndChangesRebuild) {
    f.Frames(2);
    EXPECT_EQ(Submeshes(), 2) << "paint and trim";
    EXPECT_EQ(Triangles(), 3);
    EXPECT_EQ(body->mergedInto, merged);
    EXPECT_EQ(Triangles(), 3) << "the wheel is not in the still merge near the camera";
    EXPECT_EQ(window->mergedInto, nullptr) << "glass stays sorted with the transparent things";
    // Compared with itself later, so the test does not depend on how many rebuilds the start took.
    const int rebuilds = merged->rebuilds();
    f.Frames(3);
    EXPECT_EQ(merged->rebuilds(), rebuilds) << "nothing changed, nothing rebuilt";

    // Paint keeps Body, so only the triangle count drops, and the part that was switched off is
    // released from the merge.
    bumper->gameObject().SetActive(false);
    f.Frames(1);
    EXPECT_EQ(Triangles(), 2);
    EXPECT_EQ(bumper->mergedInto, nullptr);

    // Far, but not yet so far that the far mesh is coarsened.
    camera->SetPosition({0.f, 0.f, -38.f});
    // The camera is now 43 units from the car. Bumper is still off, which leaves four of the five
    // parts for the single far draw.
    f.Frames(1);
    ASSERT_TRUE(merged->far());
    EXPECT_EQ(merged->coarseStep(), 0);
    EXPECT_EQ(Submeshes(), 1);
    EXPECT_EQ(Triangles(), 4) << "body, grille, glass and the frozen wheel";
    EXPECT_EQ(wheel->mergedInto, merged);
    EXPECT_EQ(window->mergedInto, merged);
    // One submesh has one material, so the parts' own colours have to travel in the vertex
    // colours.
    const auto& colors = merged->mesh()->colors();
    ASSERT_FALSE(colors.empty());
    EXPECT_NEAR(colors.front().r, 0.8f, 1e-5f) << "the paint's colour on the body's vertices";
    // Far off, the wheel turning is no reason to rebuild.
    const int far_rebuilds = merged->rebuilds();
    // As many frames as the last test needs to make the merge give up, but here the moving part is
    // a wheel.
    for (int i = 0; i < 12; ++i) {
        wheel->transform().SetLocalEulerAngles({i * 20.f, 0.f, 0.f});
        f.Frames(1);
    }
    EXPECT_EQ(merged->rebuilds(), far_rebuilds);

    // At 205 units the step goes from 0 to 3 at once, which costs one rebuild and not one per
    // step.
    camera->SetPosition({0.f, 0.f, -200.f});
    f.Frames(1);
    EXPECT_EQ(merged->coarseStep(), 3);
    EXPECT_EQ(merged->rebuilds(), far_rebuilds + 1) << "a coarser far mesh";
    EXPECT_EQ(Submeshes(), 1);
}

// The wheels near the camera: one merge of their own, one submesh per material for all of them, placed
// again only when a wheel turns; far off they join the still merge and leave their own, and back near
// they return to it, never drawn twice nor left out.
TEST_F(MergedPartsTest, WheelsMergeApartFollowTheirTurnAndHandOverAtDistance) {
    Scene& s = f.engine.activeScene();
    auto rubber = std::make_shared<Material>(shaders::kStandard, "Rubber");
    // The merge sits on a child object of the car, so the car is its parent.
    Transform& car = *merged->transform().parent();
    std::vector<MeshRenderer*> wheels{wheel};
    // These parts arrive after AddTo, and the merge still has to pick them up.
    for (const char* name : {"WheelFR", "WheelRL", "WheelRR"}) {
        MeshRenderer& w = Part(s, &car, name, rubber);
        // The list already holds the first wheel, so the offsets are 1, 2 and 3 and no two wheels
        // coincide.
        w.transform().SetLocalPosition({wheels.size() * 1.f, 0.f, 0.f});
        wheels.push_back(&w);
    }
    // The rim inside its tyre casts no shadow, merged or not.
    Part(s, &wheels[0]->transform(), "Rim", std::make_shared<Material>(shaders::kStandard, "Chrome")).castShadows = false;
    f.Frames(2);
    MeshRenderer* moving = merged->movingMerge();
    ASSERT_NE(moving, nullptr);
    // Four wheels and the rim. The rim's name does not match the predicate, but it hangs under a
    // wheel and so moves with it.
    EXPECT_EQ(merged->movingRenderers(), 5);
    for (MeshRenderer* w : wheels) EXPECT_EQ(w->mergedInto, merged);
    ASSERT_NE(moving->mesh(), nullptr);
    // Trim on the first wheel, rubber on the other three and chrome on the rim.
    EXPECT_EQ(moving->mesh()->subMeshCount(), 3) << "one per material, whatever the number of wheels";
    EXPECT_EQ(moving->mesh()->triangleCount(), 5);
    EXPECT_TRUE(moving->castShadows);
    // This is a count of leading submeshes, which works only if the casting materials are sorted
    // before the others; that is why Chrome has to come last.
    EXPECT_EQ(moving->shadowSubmeshes, 2) << "trim and rubber cast, the rim after them does not";
    EXPECT_EQ(moving->materials.back()->name, "Chrome");

    const int placed = merged->movingRebuilds();
    f.Frames(3);
    EXPECT_EQ(merged->movingRebuilds(), placed) << "a parked car's wheels are not placed again";
    // A copy and not a reference, since the comparison needs the old positions after the merge has
    // been placed again.
    const std::vector<glm::vec3> before = moving->mesh()->vertices();
    wheel->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    f.Frames(1);
    EXPECT_EQ(merged->movingRebuilds(), placed + 1);
    EXPECT_NE(moving->mesh()->vertices(), before) << "the merge shows the turn";
    EXPECT_FALSE(merged->givenUp()) << "turning wheels are what this merge is for";

    camera->SetPosition({0.f, 0.f, -200.f});
    f.Frames(1);
    ASSERT_TRUE(merged->far());
    // The moving merge must be emptied in the same frame in which the far merge takes the wheels,
    // or they would be drawn twice. Its renderer and mesh stay and are filled again below.
    EXPECT_EQ(merged->movingRenderers(), 0);
    EXPECT_EQ(moving->mesh()->triangleCount(), 0);
    for (MeshRenderer* w : wheels) EXPECT_EQ(w->mergedInto, merged) << "frozen into the far merge";

    camera->SetPosition({0.f, 0.f, 0.f});
    f.Frames(1);
    ASSERT_FALSE(merged->far());
    EXPECT_EQ(merged->movingRenderers(), 5);
    EXPECT_EQ(moving->mesh()->triangleCount(), 5);
    // Body, Bumper and Grille; a wheel left behind here would be drawn by both merges.
    EXPECT_EQ(Triangles(), 3) << "the still merge let the wheels go";
    for (MeshRenderer* w : wheels) EXPECT_EQ(w->mergedInto, merged);

    // No frame runs between this and the checks, so the parts must be released by the switch
    // itself and not by a later update.
    merged->gameObject().SetActive(false);
    for (MeshRenderer* w : wheels) EXPECT_EQ(w->mergedInto, nullptr) << "no merge: each wheel draws itself";
}

TEST_F(MergedPartsTest, APartThatMovesEveryFrameHandsTheModelBackToItsParts) {
    f.Frames(2);
    ASSERT_EQ(body->mergedInto, merged);
    // The bumper is no wheel, so each new offset changes the still merge. The first pass writes a
    // zero offset and the following eleven each move it by 0.01.
    for (int i = 0; i < 12; ++i) {
        bumper->transform().SetLocalPosition({0.f, 0.01f * i, 0.f});
        f.Frames(1);
    }
    EXPECT_TRUE(merged->givenUp());
    EXPECT_EQ(body->mergedInto, nullptr);
    EXPECT_EQ(wheel->mergedInto, nullptr) << "the wheels are handed back too";
    EXPECT_EQ(Triangles(), 0);
}

}  // namespace
}  // namespace ts
