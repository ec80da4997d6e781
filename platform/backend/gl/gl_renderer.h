#pragma once
// The OpenGL 3.3 core renderer of the render model. It draws into whatever GL context is current
// when it is made (the game's window, or a hidden one in tests), and must be destroyed while that
// context is still current.
//
//   GlRenderer renderer;                     // context current
//   if (!renderer.ok()) ... renderer.error() // a program failed to build; the rest still draws
//   renderer.Attach(engine.System<RenderSystem>());
//   ... engine.Frame(dt) draws every camera through RenderFrame ...
//   renderer.Detach();                       // or destroy the renderer before the engine
//
// Each frame: cameras with a target texture first, then by depth. A camera draws straight into
// its target or its rect of the screen, or, when it multisamples on screen or has image effects,
// into an offscreen picture that the effects then process before it is copied into place.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/camera_pass.h"
#include "platform/backend/gl/draw_stats.h"
#include "platform/backend/gl/environment_probe.h"
#include "platform/backend/gl/frame_scene.h"
#include "platform/backend/gl/gl_light_buffers.h"
#include "platform/backend/gl/gl_render_target.h"
#include "platform/backend/gl/gl_shader_library.h"
#include "platform/backend/gl/gpu_resource_cache.h"
#include "platform/backend/gl/image_effect_chain.h"
#include "platform/backend/gl/shadow_map.h"
#include "platform/render/render_backend.h"

namespace ts {

class Camera;
class RenderSystem;
class Texture;

class GlRenderer : public RenderBackend {
  public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return error_.empty(); }

    // A GPU emulated on the CPU (Mesa's llvmpipe and kin), where multisampling multiplies the
    // frame's cost: quality levels that ask for samples get the edge filter instead. Found from
    // the driver's name when the renderer is made; tests and benchmarks may set it.
    static bool IsSoftwareGpu(std::string_view renderer_name);
    bool softwareGpu() const { return software_gpu_; }
    void SetSoftwareGpu(bool software) { software_gpu_ = software; }
    const std::string& error() const { return error_; }

    // Installs this renderer as `render`'s backend; Detach (or the destructor) removes it.
    void Attach(RenderSystem& render);
    void Detach();

    void RenderFrame(Engine& engine, RenderSystem& render) override;

    // Every texture on the GPU keeps the picture's bottom row at t = 0 (uploads flip the CPU's
    // top-first rows, and camera targets come out that way), so a 2D drawer samples the top left
    // of the picture at (0, 1).
    static constexpr bool kBottomRowFirst = true;

    // The GL texture name showing `texture` (uploaded or refreshed now if needed), for the UI
    // drawer. 0 for an empty texture. Valid until the texture changes size or is freed; a texture
    // not asked for (nor drawn) for a couple of seconds loses its GPU copy.
    uint32_t TextureId(const Texture& texture);
    uint32_t TextureId(const std::shared_ptr<Texture>& texture);

    // Copies the default framebuffer (the screen as last drawn, before the swap) into `out`, rows
    // top first. The size is the screen's at the last frame unless given.
    bool ReadFramebuffer(Texture& out);
    bool ReadFramebuffer(Texture& out, int width, int height);

    GpuCacheStats cacheStats() const;
    // What the last frame cost (also written to RenderSystem::stats()).
    const DrawStats& lastFrame() const { return last_; }
    const EnvironmentProbe& environment() const { return probe_; }
    int offscreenTargetCount() const { return static_cast<int>(camera_targets_.size()); }

  private:
    struct CameraTarget {
        std::weak_ptr<void> watch;
        GlRenderTarget target;
    };

    void RenderCamera(Camera& camera, DrawStats& stats);
    void ReadBack(RenderTexture& texture, const GlRenderTarget& target);
    void ResetState();

    std::string error_;
    GlShaderLibrary library_;
    GpuResourceCache cache_;
    CameraPass pass_;
    ShadowMap shadow_map_;
    ImageEffectChain effects_;
    FrameScene frame_;
    GlLightBuffers light_buffers_;
    EnvironmentProbe probe_;
    std::unordered_map<const Camera*, CameraTarget> camera_targets_;
    RenderSystem* attached_ = nullptr;
    int64_t frame_count_ = 0;
    bool software_gpu_ = false;
    int screen_width_ = 0;
    int screen_height_ = 0;
    DrawStats last_;
    std::vector<uint8_t> scratch_;
};

}  // namespace ts
