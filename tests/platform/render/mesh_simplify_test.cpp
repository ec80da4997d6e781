// The far-off copy of a mesh: detail under a grid cube collapses, while the shape, its hard edges
// and its colour borders stay where they were, with no cracks between split vertices.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/merged_parts.h"
#include "platform/render/mesh_simplify.h"

namespace ts {
namespace {

// A UV sphere with smooth normals, `rings` x `segments` quads.
Mesh Sphere(float radius, int rings, int segments) {
    Mesh m("Sphere");
    std::vector<glm::vec3> v, n;
    std::vector<uint32_t> t;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float th = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
            const float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 d(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
            v.push_back(d * radius);
            n.push_back(d);
        }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s, b = a + row;
            t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m.SetVertices(std::move(v));
    m.SetNormals(std::move(n));
    m.SetTriangles(std::move(t));
    return m;
}

TEST(ClusterVertices, FineDetailCollapsesAndTheShapeStays) {
    const Mesh fine = Sphere(1.f, 64, 128);
    const float cell = 0.1f;
    const Mesh coarse = ClusterVertices(fine, cell);
    ASSERT_TRUE(coarse.Validate());
    EXPECT_LT(coarse.triangleCount(), fine.triangleCount() / 4);
    EXPECT_GT(coarse.triangleCount(), 200) << "still a sphere, not a handful of faces";
    for (size_t i = 0; i < coarse.vertices().size(); ++i) {
        // A centre of mass of points on the sphere inside one cube lies within the cube's diagonal.
        EXPECT_NEAR(glm::length(coarse.vertices()[i]), 1.f, cell * 1.74f);
        EXPECT_NEAR(glm::length(coarse.normals()[i]), 1.f, 1e-4f);
    }
    const Bounds before = fine.bounds(), after = coarse.bounds();
    EXPECT_LT(glm::length(before.extents - after.extents), cell * 1.74f);
}

TEST(ClusterVertices, HardEdgesAndColourBordersKeepTheirVerticesApartWithoutCracks) {
    // Two faces of a box meeting at a right-angled edge, each its own colour, split vertices.
    Mesh m("Corner");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}});
    m.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}});
    m.SetColors({colors::kRed, colors::kRed, colors::kRed, colors::kRed, colors::kBlue, colors::kBlue,
                 colors::kBlue, colors::kBlue});
    m.SetTriangles({0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
    const Mesh out = ClusterVertices(m, 0.05f);
    ASSERT_EQ(out.triangleCount(), 4) << "nothing here is smaller than a cube";
    ASSERT_EQ(out.vertexCount(), 8) << "the edge's vertices stay split";
    for (int i = 0; i < out.vertexCount(); ++i) {
        const glm::vec3 n = out.normals()[static_cast<size_t>(i)];
        const Color c = out.colors()[static_cast<size_t>(i)];
        EXPECT_TRUE((n == glm::vec3(0, 0, -1) && c == colors::kRed) || (n == glm::vec3(-1, 0, 0) && c == colors::kBlue));
        for (int j = 0; j < out.vertexCount(); ++j)
            if (glm::distance(out.vertices()[static_cast<size_t>(i)], out.vertices()[static_cast<size_t>(j)]) < 0.05f)
                EXPECT_EQ(out.vertices()[static_cast<size_t>(i)], out.vertices()[static_cast<size_t>(j)]) << "a crack";
    }

    // A sliver thinner than a cube collapses; submeshes keep their places.
    Mesh two("Two");
    two.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.51f, 0.5f, 0.5f}, {0.5f, 0.51f, 0.5f}});
    two.SetTriangles({3, 4, 5}, 0);
    two.SetTriangles({0, 1, 2}, 1);
    const Mesh kept = ClusterVertices(two, 0.1f);
    ASSERT_EQ(kept.subMeshCount(), 2);
    EXPECT_EQ(kept.triangleCount(0), 0);
    EXPECT_EQ(kept.triangleCount(1), 1);
    EXPECT_EQ(ClusterVertices(two, 0.f).triangleCount(), 2) << "no cube: as it was";
}

TEST(ClusterVertices, CoarseningStepsFollowDistanceWithAMargin) {
    struct Case {
        float distance;
        int current;
        int expected;
    };
    const Case cases[] = {
        {30.f, 0, 0}, {43.f, 0, 0}, {45.f, 0, 1}, {37.f, 1, 1}, {35.f, 1, 0},
        {100.f, 0, 2}, {75.f, 2, 2}, {70.f, 2, 1}, {400.f, 0, 3}, {150.f, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedParts::CoarseStep(c.distance, c.current), c.expected) << c.distance << " m from step " << c.current;
    EXPECT_LT(MergedParts::CoarseCell(1), MergedParts::CoarseCell(2));
    EXPECT_EQ(MergedParts::CoarseCell(0), 0.f);
}

}  // namespace
}  // namespace ts
