/*
 * Steps the particles of the active and persistent scenes, passes frames to the installed backend
 * and queues capture callbacks until they are taken.
 */
#include "platform/render/render_system.h"

#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"

namespace ts {

RenderBackend::~RenderBackend() = default;

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::PostLateUpdate(float delta_time) {
    auto step = [delta_time](Scene& scene) {
        for (ParticleSystem* p : scene.Tracked<ParticleSystem>())
            if (!p->IsDestroying() && p->isActiveAndEnabled()) p->Simulate(delta_time);
    };
    step(engine_.activeScene());
    step(engine_.persistentScene());
}

void RenderSystem::Render() {
    if (!backend_) return;
    backend_->RenderFrame(engine_, *this);
    // Counted after the call, so during RenderFrame the counter still holds the number of earlier
    // frames.
    ++rendered_frames_;
}

void RenderSystem::SceneUnloading(Scene& scene) {
    // The next scene's set-up runs after this and sets its own fog, sky and sun.
    if (&scene != &engine_.persistentScene()) settings_ = RenderSettings{};
}

void RenderSystem::CaptureNextFrame(CaptureCallback callback) {
    captures_.push_back(std::move(callback));
}

std::vector<RenderSystem::CaptureCallback> RenderSystem::TakeCaptureRequests() {
    std::vector<CaptureCallback> out;
    // The swap empties the queue before the caller runs a callback, so a capture requested inside
    // one waits for the next take.
    out.swap(captures_);
    return out;
}

}  // namespace ts
