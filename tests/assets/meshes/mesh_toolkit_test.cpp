/*
 * Tests the building blocks that meshes are made from: solids, transforms, triangulation, probing
 * and rims. Volume is the main yardstick, because a signed volume exposes faces turned inward as
 * well as wrong sizes, and the shared WellFormed check covers the arrays themselves. Expected
 * values are worked out by hand from simple shapes, mostly in tables that one loop runs through.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "assets/meshes/mesh_probe.h"
#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"
#include "assets/meshes/wheel_mesh.h"
#include "mesh_checks.h"

namespace ts {
namespace {

using testing::WellFormed;

// Signed volume by the divergence theorem: positive when every face points outward.
float Volume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, and the parts outside the solid cancel.
    // That holds only for a closed mesh, so open shapes are left out of the volume check.
    float v = 0.f;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += glm::dot(m.positions[m.indices[t]],
                      glm::cross(m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]])) /
             6.f;
    return v;
}

struct ShapeCase {
    std::string name;
    std::function<MeshData()> make;
    float volume;  // expected enclosed volume, < 0: not a closed solid
    // A share of the volume, not an absolute amount. The test adds 1e-4 on top for rounding.
    float tolerance;
};

TEST(MeshToolkit, SolidsAreWellFormedAndFaceOutward) {
    const float pi = 3.14159265f;
    const std::vector<glm::vec2> l_shape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<ShapeCase> cases = {
        {"box",
         [] {
             return MakeBox({1.f, 2.f, 3.f});
         },
         6.f, 1e-4f},
        // Core, slabs on the faces, quarter cylinders on the edges and a sphere's worth of corners.
        {"rounded box",
         [] {
             return MakeRoundedBox({1.f, 1.f, 1.f}, 0.2f, 3);
         },
         0.216f + 0.4f * 3.f * 0.36f + pi * 0.04f * 1.8f + 4.f / 3.f * pi * 0.008f, 0.01f},
        {"cylinder", [] { return MakeCylinder(0.5f, 2.f, 64); }, pi * 0.25f * 2.f, 0.01f},
        {"cone", [] { return MakeCone(1.f, 0.f, 3.f, 64); }, pi, 0.02f},
        {"sphere", [] { return MakeSphere(1.f, 48, 24); }, 4.f / 3.f * pi, 0.03f},
        {"torus", [] { return MakeTorus(2.f, 0.5f, 64, 32); }, 2.f * pi * pi * 2.f * 0.25f, 0.05f},
        {"concave extrusion", [&] { return MakeExtrusion(l_shape, 2.f); }, 6.f, 1e-4f},
        {"clockwise extrusion",
         [&] {
             std::vector<glm::vec2> cw(l_shape.rbegin(), l_shape.rend());
             return MakeExtrusion(cw, 1.f);
         },
         3.f, 1e-4f},
        {"sweep",
         [] {
             std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
             return MakeSweep(
                 std::vector<glm::vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, path,
                 {0, 1, 0});
         },
         2.f, 1e-4f},
        {"loft",
         [] {
             std::vector<LoftSection> s = {{0.f, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
                                           {2.f, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}};
             return MakeLoft(s);
         },
         8.f, 1e-4f},
        {"tyre", [] { return MakeTyre(0.33f, 0.22f); }, -1.f, 0.f},
        {"grid",
         [] {
             return MakeGrid({4.f, 4.f}, 8, 8, 0.f, [](float x, float z) { return 0.1f * x * z; });
         },
         -1.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m = c.make();
        ASSERT_FALSE(m.Empty());
        EXPECT_TRUE(WellFormed(m));
        if (c.volume >= 0.f) {
            EXPECT_NEAR(Volume(m), c.volume, c.volume * c.tolerance + 1e-4f);
        }
    }
}

TEST(MeshToolkit, MirroringAndMatricesKeepFacesOutward) {
    const MeshData box = MakeBox({1.f, 1.f, 1.f});
    // A reflection alone reverses the winding and would turn the volume to -1. Getting +1 shows
    // that the triangles were flipped back.
    EXPECT_NEAR(Volume(MirroredX(box)), 1.f, 1e-4f);
    MeshData moved;
    // The scale has a determinant of -2, so Append has to correct the winding here as well to give
    // a volume of +2.
    moved.Append(box, TranslateRotateScale({3.f, 0.f, 0.f}, {0.f, 30.f, 0.f}, {2.f, -1.f, 1.f}));
    EXPECT_NEAR(Volume(moved), 2.f, 1e-3f);
    EXPECT_TRUE(WellFormed(moved));
    // The box sits around x = 3 and its mirror image around x = -3, which puts the centre of both
    // at 0.
    MeshData both = WithMirrorX(moved);
    EXPECT_NEAR(both.Bounds().Center().x, 0.f, 1e-4f);
}

TEST(MeshToolkit, TriangulationCoversConcaveAndDegenerateOutlines) {
    struct Case {
        std::string name;
        std::vector<glm::vec2> outline;
        float area;  // < 0: the outline's own area
    };
    const std::vector<Case> cases = {
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.f},
        {"repeated points", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}}, 1.f},
        {"collinear run", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.f},
        {"star",
         {{0, 3},
          {-1, 1},
          {-3, 1},
          {-1.5f, -0.5f},
          {-2, -3},
          {0, -1.5f},
          {2, -3},
          {1.5f, -0.5f},
          {3, 1},
          {1, 1}},
         -1.f},
        {"clockwise comb", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 0}}, -1.f},
        {"a line", {{0, 0}, {1, 0}, {2, 0}}, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The indices refer to the outline as it was given, repeated points included, so they can
        // be used on it directly.
        std::vector<uint32_t> tris = TriangulatePolygon(c.outline);
        float sum = 0.f;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const glm::vec2 a = c.outline[tris[t]], b = c.outline[tris[t + 1]], d = c.outline[tris[t + 2]];
            // Half the cross product of two edges, positive for counter-clockwise corners. As no
            // piece may be negative, missing area can't be hidden by one that cancels another.
            float area = 0.5f * ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
            EXPECT_GE(area, -1e-6f) << "triangles come out counter-clockwise";
            sum += area;
        }
        EXPECT_NEAR(sum, c.area >= 0.f ? c.area : std::abs(PolygonArea(c.outline)), 1e-3f);
    }
}

TEST(MeshToolkit, ProbeFindsTheFirstSurfaceAlongEachAxis) {
    // The big box reaches from -1 to 1 on each axis and the small one, centred at z = 3, has its
    // front at 3.25. A cast towards -Z must therefore meet the small box first, and one towards +Z
    // the back of the big box at -1.
    MeshData m = MakeBox({2.f, 2.f, 2.f});
    m.Append(MakeBox({0.5f, 0.5f, 0.5f}), TranslateRotateScale({0.f, 0.f, 3.f}));
    MeshProbe probe(m);
    auto front = probe.Cast(2, -1.f, 0.f, 0.f);
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->point.z, 3.25f, 1e-4f);
    EXPECT_NEAR(front->normal.z, 1.f, 1e-4f);
    auto back = probe.Cast(2, 1.f, 0.f, 0.f);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->point.z, -1.f, 1e-4f);
    auto top = probe.Cast(1, -1.f, 0.5f, 0.5f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 1.f, 1e-4f);
    // 5 lies beyond both boxes on either of the remaining axes, so this cast must come back empty.
    EXPECT_FALSE(probe.Cast(0, 1.f, 0.f, 5.f));

    // A patch laid on the front face reads unmirrored for a viewer in front: u grows towards -X.
    MeshData patch = ProjectPatch(probe, 2, -1.f, {-0.2f, -0.2f}, {0.2f, 0.2f}, 2, 2, 0.01f);
    ASSERT_EQ(patch.VertexCount(), 9u);
    EXPECT_TRUE(WellFormed(patch));
    for (size_t v = 0; v < patch.VertexCount(); ++v) {
        EXPECT_NEAR(patch.positions[v].z, 3.26f, 1e-4f);
        EXPECT_NEAR(patch.uvs[v].x, 0.5f - patch.positions[v].x / 0.4f, 1e-4f);
    }
}

TEST(MeshToolkit, EveryRimDesignIsDistinctAndWellFormed) {
    std::vector<size_t> counts;
    for (int d = 0; d < kRimDesignCount; ++d) {
        SCOPED_TRACE(RimDesignName(d));
        RimMeshes rim = MakeRim(d, 0.33f, 0.22f);
        // The metal part gets a looser facing share, 0.9, than the default that the dark part has
        // to meet.
        EXPECT_TRUE(WellFormed(rim.metal, 0.9f));
        EXPECT_TRUE(WellFormed(rim.dark));
        // The rim stays inside the tyre's width and within its inner radius.
        Box3 b = rim.metal.Bounds();
        // The axle runs along X, so x measures half the width, 0.11 plus 0.02, while y and z
        // measure the radius.
        EXPECT_LT(b.max.x, 0.22f * 0.5f + 0.02f);
        EXPECT_LE(glm::max(b.max.y, b.max.z), RimRadius(0.33f) + 0.02f);
        counts.push_back(rim.metal.VertexCount() + rim.dark.VertexCount());
    }
    // Designs are told apart by their total number of vertices, so a new design needs a total that
    // no other one has.
    for (size_t i = 0; i < counts.size(); ++i)
        for (size_t j = i + 1; j < counts.size(); ++j) EXPECT_NE(counts[i], counts[j]) << i << " vs " << j;
}

}  // namespace
}  // namespace ts
