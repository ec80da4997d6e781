/*
 * Creates, fills and configures GL textures, and deletes them when their owner goes. The upload
 * and allocate methods first call Ensure, which leaves the texture bound, then set storage and
 * sampling on that binding and finally record the size and a byte estimate. The in-place updates
 * depend on that recorded state, so storage has to exist before they run. Binding happens on
 * whichever texture unit is active, replacing what was bound there. A GL context must be current
 * for these calls, including the destructor of a texture that holds an id.
 */
#include "platform/backend/gl/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace ts {

namespace {

// Sets state on the texture currently bound to `target`, so the caller binds first. `mipmaps` must
// say whether a mip chain really exists: a mipmapped minifying filter on a texture without its
// levels makes it incomplete, and it no longer samples properly. Magnification has no mipmapped
// filters, so Bilinear and Trilinear both keep GL_LINEAR there.
void ApplySampling(GLenum target, GlFilter filter, GlWrap wrap, bool mipmaps) {
    GLint min = GL_LINEAR, mag = GL_LINEAR;
    switch (filter) {
        case GlFilter::Point:
            min = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            mag = GL_NEAREST;
            break;
        case GlFilter::Bilinear:
            min = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case GlFilter::Trilinear:
            min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    GLint w = wrap == GlWrap::Repeat   ? GL_REPEAT
              : wrap == GlWrap::Mirror ? GL_MIRRORED_REPEAT
                                       : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
    if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, w);
}

}  // namespace

GlTexture::~GlTexture() {
    Release();
}

// The source is left with id 0, so its destructor deletes nothing and the texture has one owner.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      target_(other.target_),
      width_(other.width_),
      height_(other.height_),
      bytes_(std::exchange(other.bytes_, 0)) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    if (this != &other) {
        // Our own texture goes first; overwriting id_ without this would leak it.
        Release();
        id_ = std::exchange(other.id_, 0);
        target_ = other.target_;
        width_ = other.width_;
        height_ = other.height_;
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

// Target and size keep their old values; an id of 0 is what marks the object as empty.
void GlTexture::Release() {
    if (id_) glDeleteTextures(1, &id_);
    id_ = 0;
    bytes_ = 0;
}

void GlTexture::Ensure(uint32_t target) {
    // GL ties a texture name to the target it was first bound to, so a change from 2D to cube
    // needs a new name. With the same target the id survives, and only the storage is specified
    // again.
    if (id_ && target_ != target) Release();
    if (!id_) glGenTextures(1, &id_);
    target_ = target;
    glBindTexture(target, id_);
}

void GlTexture::Upload2D(int width, int height, const uint8_t* rgba, bool mipmaps, GlFilter filter,
                         GlWrap wrap) {
    Ensure(GL_TEXTURE_2D);
    // Unpack alignment is context-wide state that other code may have changed; 1 means rows follow
    // each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Without pixels there is nothing to build mip levels from, so the sampling falls back to the
    // unmipmapped filters too.
    const bool mips = mipmaps && rgba != nullptr;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(GL_TEXTURE_2D, filter, wrap, mips);
    width_ = width;
    height_ = height;
    // A full mip chain adds about a third. For 256 × 256 that is 262144 bytes at the base and
    // 349525 with mipmaps; without them the factor is 3 / 3. The cast comes first so the product
    // is computed in size_t.
    bytes_ = static_cast<size_t>(width) * height * 4 * (mips ? 4 : 3) / 3;
}

// Writes into the existing storage, so the id stays the same. `rgba` must hold width_ × height_ ×
// 4 bytes, with the size taken from the last upload or allocation.
void GlTexture::Update2D(const uint8_t* rgba, bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// The block must lie inside the texture, or GL rejects the call and the pixels stay as they were.
// Even a small block rebuilds the whole mip chain when `mipmaps` is set.
void GlTexture::Update2DRect(int x, int y, int width, int height, const uint8_t* rgba, bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture::SetSampling(GlFilter filter, GlWrap wrap, bool mipmaps) {
    glBindTexture(target_, id_);
    ApplySampling(target_, filter, wrap, mipmaps);
}

void GlTexture::SetAnisotropy(int samples) {
    // Asked once and kept for the life of the process, so the first call needs a current context.
    static const bool supported = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    if (!supported || !id_) return;
    // Reached only when the extension exists, since the query is an error without it. The initial
    // 1 keeps the clamp range below valid.
    static const float most = [] {
        GLfloat m = 1.f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m);
        return m;
    }();
    glBindTexture(target_, id_);
    // With a driver limit of 8, a request for 16 becomes 8 and a request for 0 becomes 1.
    glTexParameterf(target_, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(static_cast<float>(samples), 1.f, most));
}

void GlTexture::UploadCube(int size, const uint8_t* const faces[6]) {
    Ensure(GL_TEXTURE_CUBE_MAP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, faces[i]);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    ApplySampling(GL_TEXTURE_CUBE_MAP, GlFilter::Trilinear, GlWrap::Clamp, true);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    width_ = height_ = size;
    // Six faces of 4-byte texels plus a third for mipmaps: a size of 128 gives 524288 bytes.
    bytes_ = static_cast<size_t>(size) * size * 4 * 6 * 4 / 3;
}

void GlTexture::AllocateCube(int size, int levels) {
    Ensure(GL_TEXTURE_CUBE_MAP);
    levels = std::max(levels, 1);
    // Each level halves the edge and stops at 1, as GL allows no smaller mip: 128 with 5 levels
    // gives 128, 64, 32, 16 and 8.
    for (int level = 0; level < levels; ++level)
        for (int i = 0; i < 6; ++i)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, level, GL_RGBA16F, std::max(size >> level, 1),
                         std::max(size >> level, 1), 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
    // GL otherwise expects the chain to go down to 1 × 1, and a shorter one would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    width_ = height_ = size;
    bytes_ = static_cast<size_t>(size) * size * 8 * 6 * 4 / 3;
}

void GlTexture::AllocateColor(int width, int height, bool hdr, GlFilter filter) {
    Ensure(GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                 hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so even a Trilinear request ends up as plain linear.
    ApplySampling(GL_TEXTURE_2D, filter, GlWrap::Clamp, false);
    width_ = width;
    height_ = height;
    bytes_ = static_cast<size_t>(width) * height * (hdr ? 8 : 4);
}

void GlTexture::AllocateShadowDepth(int width, int height) {
    Ensure(GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map reads as lit: a border of depth 1 never shadows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.f, 1.f, 1.f, 1.f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // Sampling now returns the result of a depth comparison, not the stored depth. With GL_LEQUAL
    // a point passes when its depth is at most the stored one, which is why a border of 1 passes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    width_ = width;
    height_ = height;
    bytes_ = static_cast<size_t>(width) * height * 4;
}

// A texture that was never created has target 0, which is no valid target, so it binds 0 to
// GL_TEXTURE_2D and clears that binding. The chosen unit stays active afterwards.
void GlTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target_ ? target_ : GL_TEXTURE_2D, id_);
}

}  // namespace ts
