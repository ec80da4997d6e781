/*
 * Sets up drawable textures without mipmaps and records finished readbacks.
 */
#include "platform/render/render_texture.h"

namespace ts {

RenderTexture::RenderTexture() {
    mipmaps = false;
}

RenderTexture::RenderTexture(int width, int height, bool with_depth)
    : Texture(width, height), depth(with_depth) {
    mipmaps = false;
    wrapMode = WrapMode::Clamp;
}

uint64_t RenderTexture::CompleteReadback() {
    readbackRequested = false;
    ++readback_count_;
    // Has to come before version() is read, so the returned number covers the new pixels.
    MarkChanged();
    return version();
}

}  // namespace ts
