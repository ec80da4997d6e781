#pragma once
// The engine's render module: owns the scene's RenderSettings and the QualitySettings, steps the
// particle systems, and hands the frame to the GPU backend when one is installed.
//
// Each frame, after LateUpdate (PostLateUpdate): every particle system on an active object is
// simulated by the frame's scaled time. Then Render(): the backend draws, if any. Headless, the
// model still runs (particles, settings, captures wait) and nothing is drawn.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"

namespace ts {

class Engine;
class Scene;
class Texture;

// What the last drawn frame cost, filled by the backend.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int shadowCasters = 0;
    float gpuMilliseconds = 0.f;  // 0 when the backend cannot time the GPU
};

class RenderSystem : public EngineSystem {
  public:
    // Receives the frame's picture (rows top first) once the backend has drawn it.
    using CaptureCallback = std::function<void(const Texture& frame)>;

    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // After the UI and audio systems in each phase.
    int Order() const override { return 100; }
    void PostLateUpdate(float delta_time) override;
    void Render() override;
    void SceneUnloading(Scene& scene) override;

    Engine& engine() const { return engine_; }
    RenderSettings& settings() { return settings_; }
    QualitySettings& quality() { return quality_; }
    FrameStats& stats() { return stats_; }
    const FrameStats& stats() const { return stats_; }
    // Frames handed to a backend so far.
    int64_t renderedFrames() const { return rendered_frames_; }

    // Null removes the backend. The backend outlives its installation (it uninstalls itself).
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    // Asks for the next drawn frame's picture. Headless, requests wait until a backend serves them.
    void CaptureNextFrame(CaptureCallback callback);
    bool captureRequested() const { return !captures_.empty(); }
    // For the backend: the requests to serve with this frame's picture (the list is emptied).
    std::vector<CaptureCallback> TakeCaptureRequests();

  private:
    Engine& engine_;
    RenderSettings settings_;
    QualitySettings quality_;
    FrameStats stats_;
    RenderBackend* backend_ = nullptr;
    std::vector<CaptureCallback> captures_;
    int64_t rendered_frames_ = 0;
};

}  // namespace ts
