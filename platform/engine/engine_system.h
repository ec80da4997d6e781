#pragma once
// A module that takes part in the frame (physics, UI, audio, renderer). Modules above the engine
// install themselves with Engine::System<T>() so the engine needs no knowledge of them.

namespace ts {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    // After every FixedUpdate of one physics step (the physics step and its trigger delivery).
    virtual void FixedStep(float fixed_delta_time) {}
    // Before Update: UI input handling, so button callbacks run before the frame's Update.
    virtual void PreUpdate() {}
    // After LateUpdate: audio playback advances, cameras and widgets are laid out.
    virtual void PostLateUpdate(float delta_time) {}
    // Drawing and the immediate-mode OnGui pass. Headless engines still call it.
    virtual void Render() {}
    // A scene is about to be freed: drop anything that points into it.
    virtual void SceneUnloading(Scene& scene) {}
};

}  // namespace ts
