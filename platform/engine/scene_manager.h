#pragma once
// The scenes of the build, by name and build index, and the loads between them.
//
// Every load replaces the active scene at the end of the frame (no additive loads). An
// asynchronous load runs the scene's preparation steps one per frame, reporting progress, then
// builds the scene at the end of the frame in which the last step ran.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

struct SceneDefinition {
    std::string name;
    SceneBuilder build;
    // Work that can be spread over frames before the build (generating meshes, textures, sounds).
    std::vector<std::function<void()>> preparation = {};
};

class AsyncOperation {
public:
    // 0..0.9 while preparing, 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0.f;
    bool done_ = false;
    size_t steps_done_ = 0;
    bool advanced_ = false;  // at least one frame has passed since the load started
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Build indices follow the order of registration; index 0 is the first scene.
    int Register(SceneDefinition definition);
    int sceneCountInBuildSettings() const { return static_cast<int>(definitions_.size()); }
    std::optional<int> BuildIndexOf(std::string_view name) const;
    const std::vector<SceneDefinition>& definitions() const { return definitions_; }

    // Queue a load for the end of this frame. An unknown name or index is logged and ignored
    // (false); the current scene stays.
    bool LoadScene(std::string_view name);
    bool LoadSceneByIndex(int build_index);
    // Starts an asynchronous load; null for an unknown name. A later load replaces a pending one.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    Scene& activeScene() const { return *active_; }
    const std::string& activeSceneName() const;
    bool loadPending() const { return pending_.has_value(); }

    // --- driven by the engine -----------------------------------------------------------------
    // Builds the scene now (start-up, before the first frame).
    bool LoadImmediately(std::string_view name);
    // Runs one preparation step of a pending asynchronous load (start of frame).
    void AdvancePreparation();
    // Swaps scenes if a load is due (end of frame). Returns true when the scene changed.
    bool ApplyPendingLoad();
    void SetEmptyScene();
    void UnloadAll();

private:
    struct Pending {
        int index;
        std::shared_ptr<AsyncOperation> operation;  // null for synchronous loads
    };
    void Activate(int index, size_t steps_already_done);

    Engine& engine_;
    std::vector<SceneDefinition> definitions_;
    std::unique_ptr<Scene> active_;
    std::optional<Pending> pending_;
};

}  // namespace ts
