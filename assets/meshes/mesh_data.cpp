/*
 * Builds and edits indexed triangle geometry held as vertex arrays plus an index list. Positions,
 * normals and uvs grow together in AddVertex, and code that joins meshes notes the vertex count
 * first so it can shift the new indices. The matrix Append does the work for Transform, MirroredX
 * and WithMirrorX, including the turning of normals and winding. ComputeSmoothNormals keeps
 * vertices shared, while MakeFlat and DropUnusedVertices renumber them, so vertex numbers saved
 * before either of those two no longer hold.
 */
#include "assets/meshes/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/transform.h"

namespace ts {

uint32_t MeshData::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Splits the quad along its a-c diagonal, so the corners must be given in order around the edge;
// both triangles then turn the same way.
void MeshData::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
}

void MeshData::Reserve(size_t vertex_count, size_t index_count) {
    positions.reserve(vertex_count);
    normals.reserve(vertex_count);
    uvs.reserve(vertex_count);
    indices.reserve(index_count);
}

void MeshData::Append(const MeshData& other) {
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::Append(const MeshData& other, const glm::mat4& m) {
    const auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the plain matrix would tilt them. It needs an invertible matrix, so no axis may be scaled to
    // zero.
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
    positions.reserve(positions.size() + other.positions.size());
    for (const auto& p : other.positions) positions.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
    for (const auto& n : other.normals) {
        glm::vec3 t = nm * n;
        float len = glm::length(t);
        // Scaling changes the length, so the normal is made unit again; a zero normal is kept as
        // it was instead of being divided by zero.
        normals.push_back(len > 0.f ? t / len : n);
    }
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    // A negative determinant means the matrix mirrors, which reverses the turning sense of each
    // triangle; swapping two corners restores it.
    const bool mirrors = glm::determinant(glm::mat3(m)) < 0.f;
    indices.reserve(indices.size() + other.indices.size());
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                 c = base + other.indices[i + 2];
        if (mirrors) std::swap(b, c);
        AddTriangle(a, b, c);
    }
}

void MeshData::Transform(const glm::mat4& m) {
    // Append reads its source while it grows the target, so the result is built in a second mesh
    // and then moved over this one.
    MeshData moved;
    moved.Append(*this, m);
    *this = std::move(moved);
}

void MeshData::FlipFaces() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    for (auto& n : normals) n = -n;
}

void MeshData::ComputeSmoothNormals() {
    std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);  // length = twice the area: area weighting for free
        sum[indices[i]] += face;
        sum[indices[i + 1]] += face;
        sum[indices[i + 2]] += face;
    }
    normals.resize(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        float len = glm::length(sum[v]);
        // A vertex of degenerate triangles only keeps whatever it had, or faces up.
        if (len > 1e-12f)
            normals[v] = sum[v] / len;
        else if (!(glm::length(normals[v]) > 0.5f))
            normals[v] = glm::vec3(0.f, 1.f, 0.f);
    }
}

void MeshData::MakeFlat() {
    MeshData flat;
    flat.Reserve(indices.size(), indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // With the clockwise winding in left-handed space this cross product points out of the
        // front; a triangle without area gets an upward normal instead.
        n = len > 1e-12f ? n / len : glm::vec3(0.f, 1.f, 0.f);
        for (int k = 0; k < 3; ++k) {
            uint32_t src = indices[i + k];
            flat.indices.push_back(
                flat.AddVertex(positions[src], n, uvs.empty() ? glm::vec2(0.f) : uvs[src]));
        }
    }
    *this = std::move(flat);
}

void MeshData::DropUnusedVertices() {
    // UINT32_MAX marks a vertex not copied yet. Kept vertices are numbered by first use: indices
    // 7, 3, 7 become 0, 1, 0.
    std::vector<uint32_t> remap(positions.size(), UINT32_MAX);
    MeshData kept;
    for (uint32_t& i : indices) {
        if (remap[i] == UINT32_MAX)
            remap[i] = kept.AddVertex(positions[i], normals.empty() ? glm::vec3(0.f, 1.f, 0.f) : normals[i],
                                      uvs.empty() ? glm::vec2(0.f) : uvs[i]);
        i = remap[i];
    }
    positions = std::move(kept.positions);
    normals = std::move(kept.normals);
    uvs = std::move(kept.uvs);
}

Box3 MeshData::Bounds() const {
    if (positions.empty()) return {};
    // Starts inside out, so the first point sets both corners. An empty mesh has returned a zero
    // box before this, and never exposes these extremes.
    Box3 box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
    for (const auto& p : positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

MeshData MirroredX(const MeshData& mesh) {
    MeshData out;
    out.Append(mesh, glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f)));
    return out;
}

// Vertices on x = 0 appear once in each half and are not welded, so a later ComputeSmoothNormals
// does not blend across the centre line.
MeshData WithMirrorX(const MeshData& half) {
    MeshData out = half;
    out.Append(half, glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f)));
    return out;
}

glm::mat4 TranslateRotateScale(const glm::vec3& position, const glm::vec3& euler_degrees,
                               const glm::vec3& scale) {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) ends at (7, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m *= glm::mat4_cast(EulerToQuat(euler_degrees));
    return glm::scale(m, scale);
}

}  // namespace ts
