/*
 * One overload of WellFormed does the geometric work on MeshData, stopping at the first fault and
 * naming it. The other takes a finished Mesh, runs its own Validate, copies the arrays into
 * MeshData and hands over to the first, putting the mesh's name before any failure.
 */
#pragma once
// Checks every generated mesh must pass, shared by the asset tests.

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "assets/meshes/mesh_data.h"
#include "platform/render/mesh.h"

namespace ts::testing {

// Indices in range, finite positions, unit normals, and faces turned the way their normals point
// (a triangle whose winding disagrees with its vertex normals would render inside out).
inline ::testing::AssertionResult WellFormed(const MeshData& m, float min_facing_share = 0.97f) {
    if (m.indices.size() % 3 != 0) return ::testing::AssertionFailure() << "index count not a multiple of 3";
    if (m.normals.size() != m.positions.size() || m.uvs.size() != m.positions.size())
        return ::testing::AssertionFailure() << "attribute arrays differ in length";
    // Indices are checked before the facing test further down, which uses them to read positions
    // and normals unguarded.
    for (uint32_t i : m.indices)
        if (i >= m.positions.size()) return ::testing::AssertionFailure() << "index " << i << " out of range";
    for (size_t v = 0; v < m.positions.size(); ++v) {
        const glm::vec3& p = m.positions[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return ::testing::AssertionFailure() << "vertex " << v << " is not finite";
        float len = glm::length(m.normals[v]);
        // Written as a negated comparison so that a NaN length fails too, since comparisons with
        // NaN are false.
        if (!(std::abs(len - 1.f) < 1e-3f))
            return ::testing::AssertionFailure() << "normal " << v << " has length " << len;
        if (!std::isfinite(m.uvs[v].x) || !std::isfinite(m.uvs[v].y))
            return ::testing::AssertionFailure() << "uv " << v << " is not finite";
    }
    size_t agree = 0, counted = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        // Triangles collapsed to a line or point have no direction to compare, so they count
        // neither for nor against.
        if (glm::length(face) < 1e-10f) continue;
        // Only the sign of the dot product matters, so the summed normals need no scaling.
        glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        ++counted;
        if (glm::dot(face, n) > 0.f) ++agree;
    }
    // With 1000 triangles counted and a share of 0.97, 969 that agree fail and 971 pass. The slack
    // allows for a few triangles whose smoothed normals lean away from the face.
    if (counted > 0 && static_cast<float>(agree) < min_facing_share * static_cast<float>(counted))
        return ::testing::AssertionFailure() << agree << " of " << counted << " triangles face their normals";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult WellFormed(const Mesh& mesh) {
    std::string why;
    if (!mesh.Validate(&why)) return ::testing::AssertionFailure() << mesh.name << ": " << why;
    MeshData m;
    m.positions = mesh.vertices();
    m.normals = mesh.normals();
    m.uvs = mesh.uv();
    m.indices = mesh.AllTriangles();
    auto result = WellFormed(m);
    if (!result) return ::testing::AssertionFailure() << mesh.name << ": " << result.message();
    return result;
}

}  // namespace ts::testing
