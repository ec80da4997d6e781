/*
 * Draws a frame by gathering the scene, refreshing the lights and the reflection probe, and then
 * rendering the cameras one after another. RenderCamera picks the destination (screen or target
 * texture), draws the shadow map if it is needed, and runs the camera pass either straight into
 * the destination or into a per-camera offscreen picture that is then copied into place.
 * Afterwards the GL state is reset, waiting captures are served, statistics are published and
 * stale GPU resources are dropped. The screen size is stored at the start of RenderFrame and
 * reused by the later steps and by ReadFramebuffer. GL calls run throughout, so the context must
 * be current.
 */
#include "platform/backend/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_effect.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace ts {

namespace {

// Rows come from GL bottom first; textures keep them top first.
void CopyFlipped(const uint8_t* bottom_up, int width, int height, uint8_t* top_down) {
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 comes from input row 2 and output row 2 from input row 0. Both
    // buffers must hold width * height * 4 bytes and must not overlap, as memcpy requires.
    for (int y = 0; y < height; ++y) std::memcpy(top_down + row * y, bottom_up + row * (height - 1 - y), row);
}

}  // namespace

// Members are initialised in declaration order, so library_ and cache_ must stay declared ahead of
// pass_ and effects_, whose constructors receive them. A failed shader build does not stop
// construction; it makes ok() false.
GlRenderer::GlRenderer() : pass_(library_, cache_), effects_(library_) {
    if (!library_.Build()) {
        error_ = library_.error();
        Log::Error("renderer: " + error_);
    }
    // Rough reflections read the small mips of the environment: no seams between faces there.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // glGetString can return null, which becomes an empty string here and matches no software
    // driver, so the log line below is reached only with a real name.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_gpu_ = IsSoftwareGpu(name ? name : "");
    if (software_gpu_)
        Log::Info(Str("renderer: ", name, " draws in software: edges are smoothed after the frame, not multisampled"));
}

// A case-sensitive substring search, so a driver name that carries extra details around one of
// these words still matches.
bool GlRenderer::IsSoftwareGpu(std::string_view renderer_name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (renderer_name.find(word) != std::string_view::npos) return true;
    return false;
}

GlRenderer::~GlRenderer() {
    Detach();
}

void GlRenderer::Attach(RenderSystem& render) {
    Detach();
    render.SetBackend(this);
    attached_ = &render;
}

void GlRenderer::Detach() {
    // Another renderer may have been installed since Attach; its registration must not be cleared.
    // attached_ is a plain pointer, so the RenderSystem has to be alive here.
    if (attached_ && attached_->backend() == this) attached_->SetBackend(nullptr);
    attached_ = nullptr;
}

// Puts back a plain state after the cameras, so that code drawing next in the same context does
// not inherit the scene's depth test, blending, culling or program.
void GlRenderer::ResetState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_width_, screen_height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::RenderFrame(Engine& engine, RenderSystem& render) {
    ++frame_count_;
    cache_.BeginFrame(frame_count_);
    // A window of zero size still gives a 1x1 screen, which keeps later sizes and viewports
    // positive.
    screen_width_ = std::max(1, engine.screen().width);
    screen_height_ = std::max(1, engine.screen().height);
    frame_.Gather(engine, render);
    light_buffers_.Upload(frame_.lightGrid);
    // Software GL filters every anisotropic tap on the CPU: there it costs more than it shows.
    cache_.SetAnisotropy(software_gpu_ ? 1 : frame_.quality.anisotropicFiltering);
    DrawStats stats;
    const int reflection_size = frame_.quality.reflections ? frame_.quality.reflectionResolution : 0;
    probe_.Update(frame_.settings->environment, frame_.sky, reflection_size, engine.time().realtimeSinceStartup,
                  frame_count_, library_, cache_);
    // Comes after the probe's Update so that the cameras drawn below use this frame's environment.
    pass_.SetEnvironment(probe_.texture(), probe_.maxLod());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (frame_.cameras.empty()) {
        // Nothing looks at the scene: show black rather than the last frame's leftovers.
        glViewport(0, 0, screen_width_, screen_height_);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : frame_.cameras) RenderCamera(*camera, stats);
    ResetState();

    // Captures are served once the cameras are drawn, from one read shared by the callbacks. The
    // requests sit in a local vector, so a callback asking for another capture does not disturb
    // this loop.
    std::vector<RenderSystem::CaptureCallback> captures = render.TakeCaptureRequests();
    if (!captures.empty()) {
        Texture picture;
        if (ReadFramebuffer(picture))
            for (auto& capture : captures) capture(picture);
    }

    FrameStats& out = render.stats();
    out.drawCalls = stats.drawCalls;
    out.triangles = stats.triangles;
    out.cameras = static_cast<int>(frame_.cameras.size());
    out.shadowCasters = stats.shadowCasters;
    out.gpuMilliseconds = 0.f;
    last_ = stats;

    cache_.Sweep();
    // The map is keyed by camera address, which says nothing about lifetime; the weak pointer
    // tells whether the camera still exists. Erasing a slot frees its GL buffers.
    for (auto it = camera_targets_.begin(); it != camera_targets_.end();)
        it = it->second.watch.expired() ? camera_targets_.erase(it) : std::next(it);
}

void GlRenderer::RenderCamera(Camera& camera, DrawStats& stats) {
    const glm::vec4 rect = camera.PixelRect();
    const int rx = static_cast<int>(std::lround(rect.x)), ry = static_cast<int>(std::lround(rect.y));
    const int rw = static_cast<int>(std::lround(rect.z)), rh = static_cast<int>(std::lround(rect.w));
    // A rect that rounds to nothing is skipped before any target or shadow work is done.
    if (rw <= 0 || rh <= 0) return;

    const std::shared_ptr<RenderTexture>& target_texture = camera.targetTexture;
    GlRenderTarget* target = nullptr;
    int dest_height = screen_height_;
    if (target_texture) {
        const int samples = camera.allowMsaa && !software_gpu_ ? target_texture->antiAliasing : 1;
        target = cache_.Target(target_texture, samples);
        if (!target) return;
        dest_height = target_texture->height();
    }
    const uint32_t dest_fbo = target ? target->drawFramebuffer() : 0;
    // GL viewports count rows from the bottom.
    const int gl_y = dest_height - ry - rh;

    std::vector<ImageEffect*> effects;
    if (frame_.quality.imageEffects) effects = camera.ActiveImageEffects();
    // These samples concern the screen only; a target texture brings its own count above. If
    // quality asks for 4 on a software GPU, wanted_samples is 4 but screen_samples is 0, and the
    // edge filter takes over when its program is valid.
    const int wanted_samples = camera.allowMsaa && !target ? frame_.quality.antiAliasing : 0;
    const int screen_samples = software_gpu_ ? 0 : wanted_samples;
    const bool edge_filter = camera.allowMsaa && !target && library_.edgeFilter.valid() &&
                             (frame_.quality.edgeFilter || (software_gpu_ && wanted_samples > 1));
    // The filter needs a finished picture to sample, so it forces the offscreen path even with one
    // sample and no effects.
    const bool offscreen = !effects.empty() || screen_samples > 1 || edge_filter;

    // Must come before the shadow decision, which asks the pass whether what it prepared receives
    // shadows.
    pass_.Prepare(camera, frame_);
    light_buffers_.Bind();
    const ShadowMap* shadow = nullptr;
    if (frame_.sun.shadowMode > 0 && pass_.receivesShadows() && !frame_.shadowCasters.empty() &&
        frame_.shadowDistance > 0.f && library_.shadowCaster.valid()) {
        shadow_map_.Render(camera, frame_.sun.forward, frame_.shadowDistance, frame_.quality.shadowResolution,
                           frame_.quality.shadowCascades, frame_.shadowCasters, cache_, library_.shadowCaster, stats);
        shadow = &shadow_map_;
    }

    GlRenderTarget* inter = nullptr;
    if (offscreen) {
        // The slot persists between frames, so Ensure rebuilds only when the size, samples or hdr
        // setting change. Renewing the watch ties the slot to the camera now at this address.
        CameraTarget& slot = camera_targets_[&camera];
        slot.watch = camera.LifeToken();
        GlRenderTargetDesc desc;
        desc.width = rw;
        desc.height = rh;
        desc.samples = screen_samples;
        desc.hdr = camera.allowHdr;
        if (slot.target.Ensure(desc)) {
            inter = &slot.target;
        } else {
            // Static, so the warning appears once per process, not once per frame. inter stays
            // null and the camera draws directly into its destination.
            static bool warned = false;
            if (!warned)
                Log::Warn("renderer: offscreen picture refused, drawing without effects: " +
                          slot.target.error());
            warned = true;
        }
    }

    if (inter) {
        const bool keep_behind =
            camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing;
        if (keep_behind) {
            // The camera draws over what is already there: start from a copy of it.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->framebuffer() : 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, inter->framebuffer());
            glBlitFramebuffer(rx, gl_y, rx + rw, gl_y + rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // The blit filled the plain texture, but drawing happens in the multisampled buffer,
            // so a full-screen pass carries the picture over.
            if (inter->drawFramebuffer() != inter->framebuffer()) {
                glBindFramebuffer(GL_FRAMEBUFFER, inter->drawFramebuffer());
                glViewport(0, 0, rw, rh);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_SCISSOR_TEST);
                library_.copy.Use();
                inter->texture().Bind(texture_unit::kMain);
                library_.DrawFullScreen();
            }
            glBindFramebuffer(GL_FRAMEBUFFER, inter->drawFramebuffer());
            // The copy brought colour only; depth in this buffer may be left from an earlier frame
            // and would hide new geometry.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, inter->drawFramebuffer());
        glViewport(0, 0, rw, rh);
        glDisable(GL_SCISSOR_TEST);
        pass_.Draw(shadow, stats);
        inter->Resolve();
        const glm::vec3* sun = frame_.sun.light ? &frame_.sun.towards : nullptr;
        const GlTexture& result = effects_.Apply(inter->texture(), effects, camera, sun, stats);
        // The effects draw into buffers of their own choosing, so the destination, viewport and
        // tests are set again for the final copy.
        glBindFramebuffer(GL_FRAMEBUFFER, dest_fbo);
        glViewport(rx, gl_y, rw, rh);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        if (edge_filter) {
            library_.edgeFilter.Use();
            // One pixel in texture coordinates: an 800-pixel-wide rect gives 1 / 800 = 0.00125.
            library_.edgeFilter.Set("u_texel", glm::vec2(1.f / static_cast<float>(rw), 1.f / static_cast<float>(rh)));
        } else {
            library_.copy.Use();
        }
        result.Bind(texture_unit::kMain);
        library_.DrawFullScreen();
        stats.Count(1);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, dest_fbo);
        glViewport(rx, gl_y, rw, rh);
        // Clears honour the scissor, not the viewport: keep them inside the camera's rect.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rx, gl_y, rw, rh);
        pass_.Draw(shadow, stats);
        // Blits honour the scissor too, so leaving it on would clip a later camera's copy.
        glDisable(GL_SCISSOR_TEST);
    }

    if (target) {
        // Has to precede ReadBack, which reads the plain framebuffer and would otherwise miss what
        // was drawn into the multisampled one.
        target->Resolve();
        if (target_texture->readbackRequested) ReadBack(*target_texture, *target);
    }
}

void GlRenderer::ReadBack(RenderTexture& texture, const GlRenderTarget& target) {
    const int w = target.desc().width, h = target.desc().height;
    // When the sizes disagree this returns before CompleteReadback, leaving the texture's pixels
    // as they were.
    if (w != texture.width() || h != texture.height()) return;
    scratch_.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    std::span<uint8_t> pixels = texture.MutablePixels();
    if (pixels.size() == scratch_.size()) CopyFlipped(scratch_.data(), w, h, pixels.data());
    cache_.MarkCurrent(texture, texture.CompleteReadback());
}

uint32_t GlRenderer::TextureId(const Texture& texture) {
    const GlTexture* gl = cache_.Texture(texture);
    return gl ? gl->id() : 0;
}

uint32_t GlRenderer::TextureId(const std::shared_ptr<Texture>& texture) {
    const GlTexture* gl = cache_.Texture(texture);
    return gl ? gl->id() : 0;
}

bool GlRenderer::ReadFramebuffer(Texture& out) {
    return ReadFramebuffer(out, screen_width_, screen_height_);
}

bool GlRenderer::ReadFramebuffer(Texture& out, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    scratch_.resize(static_cast<size_t>(width) * height * 4);
    // Errors left by other GL users (the UI drawer) must not read as this read's failure.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    // A failed read returns before out is resized or written, so the caller's picture stays
    // intact.
    if (glGetError() != GL_NO_ERROR) return false;
    if (out.width() != width || out.height() != height) out.Resize(width, height);
    std::span<uint8_t> pixels = out.MutablePixels();
    CopyFlipped(scratch_.data(), width, height, pixels.data());
    // The screen has no meaningful alpha; a screenshot should be opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return true;
}

// Adds the per-camera offscreen buffers, which the cache does not own, to a copy of its figures.
GpuCacheStats GlRenderer::cacheStats() const {
    GpuCacheStats s = cache_.stats();
    for (const auto& [camera, slot] : camera_targets_) {
        ++s.targets;
        s.bytes += slot.target.bytes();
    }
    return s;
}

}  // namespace ts
