/*
 * Keeps an offscreen framebuffer matching a requested description. Callers run Ensure, draw into
 * drawFramebuffer(), then call Resolve so that the colour texture holds the picture. With
 * multisampling there are two framebuffers, a multisampled one to draw into and a plain one around
 * the texture, and Resolve blits the first into the second. desc_ records what was built,
 * requested_ what was asked for. Building, resolving and destroying issue GL calls, so the context
 * that owns the buffers must be current.
 */
#include "platform/backend/gl/gl_render_target.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace ts {

namespace {

std::string StatusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "incomplete attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "missing attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "mismatched multisampling";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "format combination unsupported";
        default:
            return "status " + std::to_string(status);
    }
}

}  // namespace

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// Zeroing the names makes a second call harmless and valid() false. error_ and builds_ are left
// alone, which lets Ensure call this after writing its message.
void GlRenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    uint32_t rbs[3] = {depth_rb_, msaa_color_rb_, msaa_depth_rb_};
    for (uint32_t rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    fbo_ = msaa_fbo_ = depth_rb_ = msaa_color_rb_ = msaa_depth_rb_ = 0;
    color_ = GlTexture();
    desc_ = {};
    requested_ = {};
}

bool GlRenderTarget::Ensure(const GlRenderTargetDesc& wanted) {
    GlRenderTargetDesc desc = wanted;
    desc.width = std::max(1, desc.width);
    desc.height = std::max(1, desc.height);
    // 0 and 1 both mean no multisampling, so switching between them rebuilds nothing. A 0x0
    // request with 1 sample becomes 1x1 with 0 samples.
    if (desc.samples <= 1) desc.samples = 0;
    const GlRenderTargetDesc wanted_normalised = desc;
    // Compared with what was asked for, not with what the driver granted: a request for 8 samples
    // clamped to 4 would otherwise rebuild the buffers every frame.
    if (fbo_ && desc == requested_) return true;
    Release();
    error_.clear();

    // Queried after Release because deleting a bound framebuffer resets the binding to 0; a name
    // read earlier could already be gone when it is restored below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    if (desc.samples > 0) {
        GLint max_samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
        desc.samples = std::min(desc.samples, static_cast<int>(max_samples));
        if (desc.samples <= 1) desc.samples = 0;
    }

    color_.AllocateColor(desc.width, desc.height, desc.hdr, desc.filter);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    // With multisampling the depth buffer belongs to the framebuffer drawn into, so the plain one
    // gets none.
    if (desc.depth && desc.samples == 0) {
        glGenRenderbuffers(1, &depth_rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, desc.width, desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && desc.samples > 0) {
        const GLenum format = desc.hdr ? GL_RGBA16F : GL_RGBA8;
        glGenFramebuffers(1, &msaa_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
        glGenRenderbuffers(1, &msaa_color_rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_rb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.samples, format, desc.width, desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_rb_);
        if (desc.depth) {
            glGenRenderbuffers(1, &msaa_depth_rb_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_rb_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.samples, GL_DEPTH24_STENCIL8, desc.width,
                                             desc.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msaa_depth_rb_);
        }
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "render target " + std::to_string(desc.width) + "x" + std::to_string(desc.height) + " (" +
                 std::to_string(desc.samples) + " samples): " + StatusText(status);
        // The message survives, but fbo_ is 0 again, so the next Ensure tries to build anew even
        // for the same description.
        Release();
        return false;
    }
    desc_ = desc;
    requested_ = wanted_normalised;
    ++builds_;
    return true;
}

void GlRenderTarget::Resolve() const {
    if (!msaa_fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, desc_.width, desc_.height, 0, 0, desc_.width, desc_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Leaves the texture's framebuffer bound for reading and drawing; a caller that draws
    // elsewhere next must bind its own.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// At 100x100 with depth, hdr and 4 samples, depth adds 10000 * 4 * 4 = 160000 bytes and
// multisampled colour 10000 * 8 * 4 = 320000, on top of the texture. After Release the width is 0,
// so both terms vanish.
size_t GlRenderTarget::bytes() const {
    const size_t pixels = static_cast<size_t>(desc_.width) * desc_.height;
    size_t total = color_.bytes();
    if (desc_.depth) total += pixels * 4 * std::max(1, desc_.samples);
    if (desc_.samples) total += pixels * (desc_.hdr ? 8 : 4) * desc_.samples;
    return total;
}

}  // namespace ts
