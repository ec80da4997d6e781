#pragma once
// Vertex and index buffers behind one vertex array, in the layout every shader here reads:
// location 0 position, 1 normal, 2 uv, 3 colour. Static meshes upload once per change; streamed
// geometry (sprites, particles, text, full-screen passes) re-fills the same buffers every frame.

#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ts {

struct GlVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

class GlMeshBuffer {
  public:
    GlMeshBuffer() = default;
    ~GlMeshBuffer();
    GlMeshBuffer(const GlMeshBuffer&) = delete;
    GlMeshBuffer& operator=(const GlMeshBuffer&) = delete;

    // `streaming` hints the driver that the contents change every frame; storage is reused when it
    // is big enough.
    void Upload(std::span<const GlVertex> vertices, std::span<const uint32_t> indices,
                bool streaming = false);
    // Draws `count` indices from `first` as triangles; a bound program is expected.
    void DrawTriangles(uint32_t first, uint32_t count) const;
    void Bind() const;

    uint32_t indexCount() const { return index_count_; }
    uint32_t vertexCount() const { return vertex_count_; }
    size_t bytes() const { return vertex_capacity_ * sizeof(GlVertex) + index_capacity_ * sizeof(uint32_t); }

  private:
    uint32_t vao_ = 0;
    uint32_t vbo_ = 0;
    uint32_t ibo_ = 0;
    uint32_t vertex_count_ = 0;
    uint32_t index_count_ = 0;
    size_t vertex_capacity_ = 0;
    size_t index_capacity_ = 0;
};

}  // namespace ts
