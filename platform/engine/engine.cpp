#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"

namespace ts {

Engine::Engine(EngineConfig config)
    : random_(config.seed ? *config.seed
                          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      store_(config.store ? std::move(config.store) : PersistentStore::InMemory()),
      headless_(config.headless),
      data_dir_(std::move(config.data_dir)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
    screen_.width = config.width;
    screen_.height = config.height;
    scenes_.SetEmptyScene();
}

Engine::~Engine() { Shutdown(); }

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    // A system may be made while the frame walks the list (a source waking in a system phase):
    // the walk is by index, and a new system joins at the end until the next frame re-sorts.
    system_index_[type] = system.get();
    systems_.push_back(std::move(system));
    systems_sorted_ = false;
}

void Engine::SortSystems() {
    if (systems_sorted_) return;
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    systems_sorted_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root().gameObject();
    if (&root->scene() == persistent_.get()) return;
    root->scene().MoveRootTo(*root, *persistent_);
}

GameObject* Engine::Instantiate(std::string_view template_name, Transform* parent) {
    return templates_.Instantiate(template_name, activeScene(), parent);
}

void Engine::Notify(std::string text) {
    Log::Warn(Str("notice: ", text));
    notices_.push_back({std::move(text), time_.realtimeSinceStartup});
}

bool Engine::Boot(std::string_view first_scene) { return scenes_.LoadImmediately(first_scene); }

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void Engine::Frame(float real_delta_time) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frame_start = Clock::now();
    SortSystems();
    // 1. input
    float real_dt = std::max(0.f, real_delta_time);
    input_.BeginFrame(std::min(real_dt, time_.maximumDeltaTime));

    // 2. time
    float clipped = std::min(real_dt, time_.maximumDeltaTime);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = clipped;
    time_.unscaledTime += clipped;
    time_.realtimeSinceStartup += real_dt;
    float scaled = clipped * std::max(0.f, time_.timeScale);
    time_.deltaTime = scaled;
    time_.time += scaled;

    // 3. asynchronous loads prepare one step per frame
    scenes_.AdvancePreparation();

    // 4. starts
    ForEachScene([](Scene& s) { s.RunPendingStarts(); });

    // 5. fixed steps: as many as the scaled time owes, bounded so a slow frame cannot snowball
    const Clock::time_point fixed_start = Clock::now();
    if (time_.fixedDeltaTime > 0.f) {
        fixed_accumulator_ += scaled;
        int max_steps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / time_.fixedDeltaTime)));
        int steps = 0;
        while (fixed_accumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < max_steps) {
            fixed_accumulator_ -= time_.fixedDeltaTime;
            ++steps;
            time_.inFixedTimeStep = true;
            time_.deltaTime = time_.fixedDeltaTime;
            time_.fixedTime += time_.fixedDeltaTime;
            ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
            time_.inFixedTimeStep = false;
            time_.deltaTime = scaled;
        }
        if (steps == max_steps) fixed_accumulator_ = std::min(fixed_accumulator_, double(time_.fixedDeltaTime));
        time_.fixedRemainder = fixed_accumulator_;
    }
    phases_.fixedSteps = SecondsSince(fixed_start);

    // 6. UI input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();

    // 7. Update
    ForEachScene([](Scene& s) { s.RunPendingStarts(); });
    ForEachScene([](Scene& s) { s.RunUpdate(); });

    // 8. sequences and delayed calls
    scheduler_.RunFrameWaits();

    // 9. LateUpdate
    ForEachScene([](Scene& s) { s.RunLateUpdate(); });

    // 10. audio, drawing, immediate-mode UI
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostLateUpdate(time_.deltaTime);
    const Clock::time_point render_start = Clock::now();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    phases_.render = SecondsSince(render_start);
    ForEachScene([](Scene& s) { s.RunOnGui(); });

    // 11. end of frame
    scheduler_.RunEndOfFrameWaits();

    // 12. frees, commit, scene change
    ForEachScene([](Scene& s) { s.FreeDestroyed(); });
    input_.EndFrame();
    // Asked every frame until a failure has been told: a commit fails after its frame has ended.
    if (store_->HasPending() || !store_failure_reported_) FlushStore(false);
    if (scenes_.ApplyPendingLoad()) {
        if (store_->HasPending()) FlushStore(false);  // writes made in OnDestroy of the old scene
    }
    phases_.total = SecondsSince(frame_start);
}

void Engine::FlushStore(bool wait) {
    // A frame only hands its writes to the store's writer thread; quitting waits for the commit.
    if (wait ? store_->Flush() : store_->CommitInBackground()) return;
    // A read-only save folder was announced when the store opened; saying it again on the first
    // save would only repeat it.
    if (store_->ReadOnly()) return;
    if (!store_failure_reported_) {
        store_failure_reported_ = true;
        Notify(store_->LastError());
    }
}

void Engine::Shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    scenes_.UnloadAll();
    for (auto& system : systems_) system->SceneUnloading(*persistent_);
    persistent_->Unload();
    scheduler_.Prune();
    if (store_) FlushStore(true);
}

}  // namespace ts
