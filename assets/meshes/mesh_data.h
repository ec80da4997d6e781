#pragma once
// Geometry as the generators build it: plain arrays that are cheap to append to, transform and
// mirror, turned into a render Mesh only at the end (ToMesh in mesh_convert.h).

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

struct Box3 {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from the front (left-handed space)

    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // a-b-c-d around the quad, in the same turning sense as AddTriangle.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    void Clear();
    void Reserve(size_t vertices, size_t indices);

    // Appends `other` moved by `m` (normals by its inverse transpose; a mirroring matrix keeps the
    // triangles facing outward).
    void Append(const MeshData& other);
    void Append(const MeshData& other, const glm::mat4& m);
    void Transform(const glm::mat4& m);
    // Reverses every triangle and the normals (for surfaces seen from inside).
    void FlipFaces();

    // Area-weighted normals over shared vertices: smooth wherever the generator welded vertices.
    void ComputeSmoothNormals();
    // Every triangle gets its own three vertices and its face normal.
    void MakeFlat();
    // Removes vertices no triangle uses (after triangles were moved to another mesh).
    void DropUnusedVertices();

    Box3 Bounds() const;
};

// A copy mirrored across the plane x = 0, still facing outward.
MeshData MirroredX(const MeshData& mesh);
// The mesh followed by its mirror image across x = 0 (cars are built as one half).
MeshData WithMirrorX(const MeshData& half);

glm::mat4 TranslateRotateScale(const glm::vec3& position, const glm::vec3& euler_degrees = glm::vec3(0.f),
                               const glm::vec3& scale = glm::vec3(1.f));

}  // namespace ts
