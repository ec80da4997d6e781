#pragma once
// One run of the game: owns the scenes, time, input, the random source, the save store and the
// modules that join the frame (physics, audio, UI, renderer). Tests may create several.
//
// The frame, in order (Frame):
//   1. input: the frame's key, pointer and touch changes become visible
//   2. time advances (clipped after a stall, scaled by timeScale)
//   3. a pending asynchronous load runs one preparation step
//   4. Start of every component that has not started yet (creation order)
//   5. fixed steps at fixedDeltaTime while time is owed: FixedUpdate, then each system's FixedStep
//      (physics, then its trigger and collision callbacks)
//   6. systems' PreUpdate (UI: clicks, drags, typing reach their widgets' callbacks)
//   7. Start of components added since (4), then Update
//   8. sequences waiting for the next frame, seconds or a condition; due Invoke calls
//   9. LateUpdate
//  10. systems' PostLateUpdate (audio advances), Render, then OnGui
//  11. sequences waiting for the end of the frame
//  12. destroyed objects are freed; the store commits the frame's writes; a due scene load
//      replaces the active scene

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/object_templates.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/screen.h"
#include "platform/input/input.h"
#include "platform/store/persistent_store.h"

namespace ts {

struct EngineConfig {
    EngineConfig() = default;
    // A seeded configuration: the usual one for tests.
    explicit EngineConfig(uint64_t seed_value) : seed(seed_value) {}

    std::optional<uint64_t> seed;               // none: seeded from the clock
    std::unique_ptr<PersistentStore> store;     // none: an in-memory store
    bool headless = true;
    // The save folder (liveries and screenshots go beside the store); empty when nothing is saved.
    std::filesystem::path data_dir;
    int width = 1280;
    int height = 720;
};

// Where the last frame's time went, in seconds (steady clock): the fixed steps (FixedUpdate and
// physics), the systems' Render (the renderer's submission), and the whole of Frame.
struct FramePhaseTimes {
    double fixedSteps = 0.0;
    double render = 0.0;
    double total = 0.0;
};

// A message for the player (a save problem, for instance), shown on screen by the UI.
struct Notice {
    std::string text;
    double shown_at = 0.0;  // realtimeSinceStartup
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    PersistentStore& store() { return *store_; }
    SceneManager& scenes() { return scenes_; }
    Scene& activeScene() { return scenes_.activeScene(); }
    // Holds the objects that survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    Scheduler& scheduler() { return scheduler_; }
    ObjectTemplates& templates() { return templates_; }
    Resources& resources() { return resources_; }
    Screen& screen() { return screen_; }
    bool headless() const { return headless_; }
    // The save folder, or empty for a run that saves nothing (tests).
    const std::filesystem::path& dataDirectory() const { return data_dir_; }

    // The module of type T, made on first use with T(Engine&).
    template <typename T>
    T& System() {
        if (T* found = FindSystem<T>()) return *found;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        AddSystem(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        auto it = system_index_.find(std::type_index(typeid(T)));
        return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The object (a root) and its children survive every later scene load.
    void DontDestroyOnLoad(GameObject& object);
    // Builds a registered template in the active scene.
    GameObject* Instantiate(std::string_view template_name, Transform* parent = nullptr);

    void Quit() { quit_requested_ = true; }
    bool quitRequested() const { return quit_requested_; }

    void Notify(std::string text);
    const std::vector<Notice>& notices() const { return notices_; }

    // Builds the first scene before the first frame. False for an unknown name.
    bool Boot(std::string_view first_scene);
    // Runs one frame of `real_delta_time` seconds.
    void Frame(float real_delta_time);
    const FramePhaseTimes& lastFramePhases() const { return phases_; }
    // Unloads every scene (OnDestroy runs) and commits the store. Also run by the destructor.
    void Shutdown();

    // Commits the store's queued writes now; reports a failure to the player once.
    void FlushStore(bool wait);

    const std::vector<std::unique_ptr<EngineSystem>>& systemsForUnload() const { return systems_; }

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void SortSystems();
    template <typename Fn>
    void ForEachScene(Fn&& fn) {
        fn(scenes_.activeScene());
        fn(*persistent_);
    }

    Time time_;
    Input input_;
    Random random_;
    std::unique_ptr<PersistentStore> store_;
    Scheduler scheduler_{time_};
    ObjectTemplates templates_;
    Resources resources_;
    Screen screen_;
    bool headless_;
    std::filesystem::path data_dir_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> system_index_;
    std::unique_ptr<Scene> persistent_;
    SceneManager scenes_{*this};  // after persistent_: its scenes go first on teardown
    double fixed_accumulator_ = 0.0;
    FramePhaseTimes phases_;
    bool quit_requested_ = false;
    bool shut_down_ = false;
    bool store_failure_reported_ = false;
    bool systems_sorted_ = true;
    std::vector<Notice> notices_;
};

}  // namespace ts
