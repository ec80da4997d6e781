#pragma once
// What a GPU backend implements to draw the render model. The backend installs itself with
// RenderSystem::SetBackend; headless runs have none and nothing is drawn.

namespace ts {

class Engine;
class RenderSystem;

class RenderBackend {
  public:
    virtual ~RenderBackend();
    // Draws the frame: every camera of the active (and persistent) scene, then serves the
    // capture requests (RenderSystem::TakeCaptureRequests) and fills RenderSystem::stats().
    virtual void RenderFrame(Engine& engine, RenderSystem& render) = 0;
};

}  // namespace ts
