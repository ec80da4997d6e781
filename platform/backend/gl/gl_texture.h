#pragma once
// An owned GL texture object: RGBA8 uploads with mipmaps, cubemaps and render-target storage.

#include <cstddef>
#include <cstdint>

namespace ts {

enum class GlFilter { Point, Bilinear, Trilinear };
enum class GlWrap { Repeat, Clamp, Mirror };

class GlTexture {
  public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // RGBA8 rows in GL's order: the first row lands at t = 0. Null pixels allocate storage only.
    void Upload2D(int width, int height, const uint8_t* rgba, bool mipmaps, GlFilter filter, GlWrap wrap);
    // Replaces the pixels of an existing 2D texture of the same size (keeps framebuffer attachments).
    void Update2D(const uint8_t* rgba, bool mipmaps);
    // Replaces the width × height block at (x, y) (GL's rows: y = 0 is the bottom) of an existing
    // 2D texture with `rgba` (the block's rows, bottom first); mipmaps are made again when asked.
    void Update2DRect(int x, int y, int width, int height, const uint8_t* rgba, bool mipmaps);
    // Sampling state without touching the pixels.
    void SetSampling(GlFilter filter, GlWrap wrap, bool mipmaps);
    // Anisotropic filtering of a mipmapped 2D texture: up to `samples` taps along a slanted view
    // (1: off). Ignored where the driver has no such filtering.
    void SetAnisotropy(int samples);
    // Faces in GL order (+X, -X, +Y, -Y, +Z, -Z), each `size` square RGBA8.
    void UploadCube(int size, const uint8_t* const faces[6]);
    // An empty RGBA16F cubemap with `levels` mip levels, drawn into by the renderer itself.
    void AllocateCube(int size, int levels);
    // Storage for a render target's colour: RGBA8, or RGBA16F when `hdr`.
    void AllocateColor(int width, int height, bool hdr, GlFilter filter);
    // A depth texture set up for shadow comparisons (sampler2DShadow).
    void AllocateShadowDepth(int size) { AllocateShadowDepth(size, size); }
    void AllocateShadowDepth(int width, int height);

    uint32_t id() const { return id_; }
    uint32_t target() const { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return id_ != 0; }
    // Rough GPU bytes, for the cache's memory figure.
    size_t bytes() const { return bytes_; }
    void Bind(int unit) const;

  private:
    void Ensure(uint32_t target);
    void Release();

    uint32_t id_ = 0;
    uint32_t target_ = 0;
    int width_ = 0;
    int height_ = 0;
    size_t bytes_ = 0;
};

}  // namespace ts
