#pragma once
// Triangle geometry with optional per-vertex attributes, split into submeshes (one material each).
//
// Triangles are clockwise when seen from their front (left-handed space), so a face normal is
// cross(b - a, c - a). Attribute arrays are either empty or as long as the vertex array.
// Every setter bumps version(); the GPU side re-uploads when it changes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/bounds.h"
#include "platform/render/color.h"

namespace ts {

class Mesh;

// One piece of a Combine: a mesh placed by a matrix.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    glm::mat4 transform{1.f};
    int subMeshIndex = -1;  // -1: every submesh
};

class Mesh {
  public:
    std::string name;

    Mesh() = default;
    explicit Mesh(std::string mesh_name) : name(std::move(mesh_name)) {}

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec2>& uv2() const { return uv2_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }  // w: bitangent sign
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUv(std::vector<glm::vec2> uv);
    void SetUv2(std::vector<glm::vec2> uv2);
    void SetColors(std::vector<Color> colors);
    void SetTangents(std::vector<glm::vec4> tangents);

    // Submeshes: lists of vertex indices, three per triangle.
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows or shrinks the submesh list (new ones are empty).
    void SetSubMeshCount(int count);
    // Sets one submesh's triangles, growing the list when `submesh` is past its end.
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    // Every submesh's indices in order (triangle indices of a ray hit count across this list).
    std::vector<uint32_t> AllTriangles() const;
    int triangleCount() const;
    int triangleCount(int submesh) const;

    // Smooth normals: each vertex gets the area-weighted average of the faces that use it (split
    // vertices keep hard edges).
    void RecalculateNormals();
    // Tangents from the first UV set and normals (needs both).
    void RecalculateTangents();
    void RecalculateBounds();
    // Local bounds as of the last RecalculateBounds (SetVertices recalculates them).
    const Bounds& bounds() const { return bounds_; }

    // Drops every vertex, attribute and submesh.
    void Clear();
    // Indices in range, attribute lengths match, no NaN positions. Returns false with a reason.
    bool Validate(std::string* why = nullptr) const;

    // Pieces merged into one mesh, positions and normals moved by their matrices. With
    // `merge_submeshes` all triangles land in submesh 0, otherwise each piece's submeshes follow
    // each other. An attribute that some pieces lack is filled with zeros (white for colours) for
    // them when at least one piece has it.
    static Mesh Combine(std::span<const CombineInstance> pieces, bool merge_submeshes = true);

    uint64_t version() const { return version_; }
    void MarkChanged();

    // Rewrites vertices and their normals in place from `first` (a ring of geometry such as a tyre
    // mark changes a few vertices a frame). False, unchanged, when they do not fit the arrays. The
    // bounds grow to take the new positions in.
    bool UpdateVertices(int first, std::span<const glm::vec3> vertices, std::span<const glm::vec3> normals);
    // When everything that changed since version `uploaded` is vertices and normals in one range
    // (UpdateVertices only), that range, so the GPU side can upload just it.
    struct VertexRange {
        int first = 0;
        int count = 0;
    };
    bool ChangedOnlyVertices(uint64_t uploaded, VertexRange& range) const;

  private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec2> uv2_;
    std::vector<Color> colors_;
    std::vector<glm::vec4> tangents_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 0;
    uint64_t range_base_ = 0;  // the version before the first UpdateVertices of range_; 0: none
    VertexRange range_;
};

}  // namespace ts
