/*
 * Copies the light grid into three buffer textures and binds them for the shaders. Upload flattens
 * the lights into scratch_ and sends each array through Fill, which creates the GL objects on
 * first use. Bind expects an Upload to have run before it.
 */
#include "platform/backend/gl/gl_light_buffers.h"

#include <epoxy/gl.h>

#include <bit>
#include <cstring>

#include "platform/backend/gl/gl_shader_library.h"
#include "platform/backend/gl/light_grid.h"

namespace ts {

GlLightBuffers::~GlLightBuffers() {
    for (Buffer* b : {&lights_, &cells_, &indices_}) {
        if (b->texture) glDeleteTextures(1, &b->texture);
        if (b->buffer) glDeleteBuffers(1, &b->buffer);
    }
}

void GlLightBuffers::Fill(Buffer& b, uint32_t format, const void* data, size_t bytes) {
    if (!b.buffer) {
        glGenBuffers(1, &b.buffer);
        glGenTextures(1, &b.texture);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, b.buffer);
    // An empty buffer cannot back a texture: keep one zero element.
    static const int32_t kZero[4] = {0, 0, 0, 0};
    // Replaces the whole storage each time, so the size may change freely between uploads.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(bytes ? bytes : sizeof(kZero)), bytes ? data : kZero,
                 GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, b.texture);
    glTexBuffer(GL_TEXTURE_BUFFER, format, b.buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void GlLightBuffers::Upload(const LightGrid& grid) {
    scratch_.clear();
    for (size_t i = 0; i < grid.lights.size(); ++i) {
        const LightSlot& l = grid.lights[i];
        scratch_.push_back(l.position);
        scratch_.push_back(l.color);
        scratch_.push_back(l.spot);
        // Keeps the mask's bits unchanged inside a float texel; a numeric conversion would round
        // large masks. Light i starts at texel 4 * i.
        scratch_.push_back(glm::vec4(std::bit_cast<float>(grid.masks[i]), 0.f, 0.f, 0.f));
    }
    Fill(lights_, GL_RGBA32F, scratch_.data(), scratch_.size() * sizeof(glm::vec4));
    // sizeof does not evaluate cells[0], so an empty grid is fine here.
    Fill(cells_, GL_RG32I, grid.cells.data(), grid.cells.size() * sizeof(grid.cells[0]));
    Fill(indices_, GL_R32I, grid.indices.data(), grid.indices.size() * sizeof(int32_t));
}

void GlLightBuffers::Bind() const {
    const std::pair<const Buffer*, int> units[] = {
        {&lights_, texture_unit::kLightData}, {&cells_, texture_unit::kLightCells}, {&indices_, texture_unit::kLightIndex}};
    for (const auto& [b, unit] : units) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_BUFFER, b->texture);
    }
    // Back to unit 0, so later texture binds that assume it don't replace the light data.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace ts
