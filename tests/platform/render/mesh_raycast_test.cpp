/*
 * Checks ray tests against single triangles and whole meshes, using answers worked out by hand.
 * The bare triangle settles which rays count as hits and how the two edge weights are reported.
 * The mesh tests build on that, once through a MeshFilter on a moved and scaled object and once
 * through a Mesh with an explicit matrix, and expect distance, point and normal in world space.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_raycast.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// A 2 × 2 quad in the XY plane facing -z, uv (0, 0) at the bottom left corner.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("Quad");
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles share the diagonal from (-1, -1) to (1, 1): triangle 0 lies above it and
    // triangle 1 below.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    return m;
}

TEST(RayTriangle, HitsInsideAndMissesOutsideBehindAndParallel) {
    const glm::vec3 a{0, 0, 0}, b{0, 1, 0}, c{1, 0, 0};  // front faces -z
    struct Case {
        const char* what;
        Ray ray;
        bool cull_back;
        bool hit;
    } cases[] = {
        {"front, inside", {{0.2f, 0.2f, -3}, {0, 0, 1}}, true, true},
        {"back face, counted", {{0.2f, 0.2f, 3}, {0, 0, -1}}, false, true},
        {"back face, culled", {{0.2f, 0.2f, 3}, {0, 0, -1}}, true, false},
        {"outside the hypotenuse", {{0.6f, 0.6f, -3}, {0, 0, 1}}, false, false},
        {"triangle behind the origin", {{0.2f, 0.2f, -3}, {0, 0, -1}}, false, false},
        {"parallel to the plane", {{0.2f, 0.2f, 0}, {1, 0, 0}}, false, false},
    };
    // The hypotenuse is x + y = 1, so (0.2, 0.2) is inside while (0.6, 0.6), with a sum of 1.2, is
    // outside.
    for (const Case& k : cases)
        EXPECT_EQ(RayTriangle(k.ray, a, b, c, k.cull_back).has_value(), k.hit) << k.what;
    auto hit = RayTriangle({{0.25f, 0.5f, -3}, {0, 0, 1}}, a, b, c);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->t, 3.f, 1e-5f);
    EXPECT_NEAR(hit->u, 0.5f, 1e-5f);   // towards b (y)
    EXPECT_NEAR(hit->v, 0.25f, 1e-5f);  // towards c (x)
}

TEST(RaycastMesh, ReportsUvNormalAndTriangleOnAScaledMovedQuad) {
    testing::EngineFixture f;
    MeshFilter* filter = nullptr;
    f.Boot([&](Scene& s) {
        auto& go = s.CreateObject("Body");
        go.transform().SetPosition({5, 0, 10});
        go.transform().SetLocalScale({2, 2, 2});
        filter = &go.AddComponent<MeshFilter>();
        filter->mesh = Quad();
    });
    // World point (5.5, 1.5, 10) is local (0.25, 0.75): uv (0.625, 0.875), in the first triangle.
    auto hit = RaycastMesh(*filter, Ray{{5.5f, 1.5f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->uv.x, 0.625f, 1e-5f);
    EXPECT_NEAR(hit->uv.y, 0.875f, 1e-5f);
    // In the quad's own space, at scale 2, the distance would be 5; the result must be in world
    // units.
    EXPECT_NEAR(hit->distance, 10.f, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - glm::vec3(5.5f, 1.5f, 10)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    EXPECT_EQ(hit->triangleIndex, 0);

    // World (6, -1) is local (0.5, -0.5), below the diagonal, so uv.y is (-0.5 + 1) / 2 = 0.25.
    auto lower = RaycastMesh(*filter, Ray{{6, -1, 0}, {0, 0, 1}});
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->triangleIndex, 1);
    EXPECT_NEAR(lower->uv.y, 0.25f, 1e-5f);

    EXPECT_FALSE(RaycastMesh(*filter, Ray{{8, 1, 0}, {0, 0, 1}})) << "beyond the quad's edge";
    // The same line does cross the quad, but 10 units away, so only the limit of 9 rejects it.
    EXPECT_FALSE(RaycastMesh(*filter, Ray{{6, 1, 0}, {0, 0, 1}}, 9.f)) << "past max distance";
}

TEST(RaycastMesh, TakesTheNearestOfSeveralLayers) {
    // Two quads one behind the other in one mesh (the far one listed first).
    Mesh m;
    m.SetVertices({{-1, -1, 2}, {-1, 1, 2}, {1, 1, 2}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
    // Each layer has one constant uv, so the uv alone tells which layer was hit.
    m.SetUv({{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}});
    m.SetTriangles({0, 1, 2});
    m.SetTriangles({3, 4, 5}, 1);
    auto hit = RaycastMesh(m, glm::mat4(1.f), Ray{{-0.5f, 0.5f, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->subMeshIndex, 1);
    // The index counts through all submeshes: submesh 0 holds triangle 0, so the first triangle of
    // submesh 1 is number 1.
    EXPECT_EQ(hit->triangleIndex, 1);
    EXPECT_EQ(hit->uv, glm::vec2(1.f));
}

}  // namespace
}  // namespace ts
