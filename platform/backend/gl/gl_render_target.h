#pragma once
// An offscreen framebuffer: a colour texture (or a multisampled colour buffer resolved into one)
// and an optional depth buffer. Camera targets, the frame behind image effects and the effect
// chain's smaller buffers are all of this kind.

#include <cstdint>
#include <string>

#include "platform/backend/gl/gl_texture.h"

namespace ts {

struct GlRenderTargetDesc {
    int width = 0;
    int height = 0;
    int samples = 0;  // 0 or 1: no multisampling
    bool depth = true;
    bool hdr = false;
    GlFilter filter = GlFilter::Bilinear;

    bool operator==(const GlRenderTargetDesc&) const = default;
};

class GlRenderTarget {
  public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)creates the buffers unless `desc` matches what exists. False (with error()) when the
    // driver refuses the combination, e.g. more samples than it supports.
    bool Ensure(const GlRenderTargetDesc& desc);
    const std::string& error() const { return error_; }

    // The framebuffer to draw into (the multisampled one when multisampling).
    uint32_t drawFramebuffer() const { return msaa_fbo_ ? msaa_fbo_ : fbo_; }
    // Copies the multisampled colour into the texture; nothing to do without multisampling.
    void Resolve() const;
    // The framebuffer whose colour attachment is texture().
    uint32_t framebuffer() const { return fbo_; }
    const GlTexture& texture() const { return color_; }
    // What was built (samples clamped to what the driver allows).
    const GlRenderTargetDesc& desc() const { return desc_; }
    // How many times the buffers were built (a steady frame adds none).
    int builds() const { return builds_; }
    bool valid() const { return fbo_ != 0; }
    size_t bytes() const;

  private:
    void Release();

    GlRenderTargetDesc desc_;
    GlRenderTargetDesc requested_;
    int builds_ = 0;
    GlTexture color_;
    uint32_t fbo_ = 0;
    uint32_t depth_rb_ = 0;
    uint32_t msaa_fbo_ = 0;
    uint32_t msaa_color_rb_ = 0;
    uint32_t msaa_depth_rb_ = 0;
    std::string error_;
};

}  // namespace ts
