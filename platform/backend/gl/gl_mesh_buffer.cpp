/*
 * Owns a vertex array with its vertex and index buffers and draws ranges of them as triangles. The
 * first Upload creates the objects and records the attribute layout; later ones only refill the
 * data. Capacities track the allocated storage and counts track the latest contents, and the two
 * differ when a streamed upload is smaller than an earlier one.
 */
#include "platform/backend/gl/gl_mesh_buffer.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace ts {

GlMeshBuffer::~GlMeshBuffer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GlMeshBuffer::Upload(std::span<const GlVertex> vertices, std::span<const uint32_t> indices,
                          bool streaming) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array remembers this binding, so it must be bound first; drawing later needs
        // only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(GlVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, color)));
    } else {
        glBindVertexArray(vao_);
        // The array buffer binding is not part of the vertex array, so it is set again before
        // writing.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    const GLenum usage = streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const size_t vbytes = vertices.size_bytes();
    const size_t ibytes = indices.size_bytes();
    // With room for 100 streamed vertices, 60 overwrite the front of the storage, while 150
    // reallocate it and raise the capacity to 150. A static upload always reallocates, so its
    // capacity can shrink too.
    if (!streaming || vertices.size() > vertex_capacity_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), vertices.data(), usage);
        vertex_capacity_ = vertices.size();
    } else if (vbytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    }
    if (!streaming || indices.size() > index_capacity_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(), usage);
        index_capacity_ = indices.size();
    } else if (ibytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    }
    vertex_count_ = static_cast<uint32_t>(vertices.size());
    index_count_ = static_cast<uint32_t>(indices.size());
}

void GlMeshBuffer::Bind() const {
    glBindVertexArray(vao_);
}

// Draws nothing before the first Upload. The range is not compared with index_count_, so the
// caller must keep it inside the uploaded indices.
void GlMeshBuffer::DrawTriangles(uint32_t first, uint32_t count) const {
    if (!vao_ || count == 0) return;
    glBindVertexArray(vao_);
    // GL wants a byte offset here: first = 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

}  // namespace ts
