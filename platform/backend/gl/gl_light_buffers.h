#pragma once
// The light grid on the GPU: three texture buffers the lit shaders read with texelFetch (the
// lights, four texels each: position, colour, spot and culling mask; each cell's first index and
// count; the index list), bound once a frame to their own texture units.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace ts {

struct LightGrid;

class GlLightBuffers {
  public:
    GlLightBuffers() = default;
    ~GlLightBuffers();
    GlLightBuffers(const GlLightBuffers&) = delete;
    GlLightBuffers& operator=(const GlLightBuffers&) = delete;

    void Upload(const LightGrid& grid);
    void Bind() const;

  private:
    struct Buffer {
        uint32_t buffer = 0;
        uint32_t texture = 0;
    };
    void Fill(Buffer& b, uint32_t format, const void* data, size_t bytes);

    Buffer lights_, cells_, indices_;
    std::vector<glm::vec4> scratch_;
};

}  // namespace ts
