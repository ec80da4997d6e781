/*
 * Holds the registered scene definitions and the one active scene, and swaps that scene for
 * another. Load requests only fill a single pending slot; ApplyPendingLoad acts on it later, so
 * the running scene is not replaced under the code that asked. An asynchronous load also shares an
 * AsyncOperation with its caller, which AdvancePreparation moves forward step by step.
 * ApplyPendingLoad and LoadImmediately both end in Activate.
 */
#include "platform/engine/scene_manager.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace ts {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

int SceneManager::Register(SceneDefinition definition) {
    definitions_.push_back(std::move(definition));
    return static_cast<int>(definitions_.size()) - 1;
}

// Of two scenes registered under one name the earlier wins; the later can be reached only by
// index.
std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& SceneManager::activeSceneName() const { return active_->name(); }

bool SceneManager::LoadScene(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error(Str("scene '", name, "' is not in the build; staying in '", activeSceneName(), "'"));
        return false;
    }
    // Replaces any earlier request, so the last valid one wins; an unknown name returned above and
    // left the earlier request pending.
    pending_ = Pending{*index, nullptr};
    return true;
}

bool SceneManager::LoadSceneByIndex(int build_index) {
    if (build_index < 0 || build_index >= sceneCountInBuildSettings()) {
        Log::Error(Str("scene build index ", build_index, " is not in the build; staying in '", activeSceneName(), "'"));
        return false;
    }
    pending_ = Pending{build_index, nullptr};
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error(Str("scene '", name, "' is not in the build; staying in '", activeSceneName(), "'"));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The slot and the caller share the operation. If another load replaces this one, the caller's
    // copy stays valid, but its progress freezes and isDone() stays false.
    pending_ = Pending{*index, operation};
    return operation;
}

void SceneManager::AdvancePreparation() {
    if (!pending_ || !pending_->operation) return;
    AsyncOperation& op = *pending_->operation;
    const auto& steps = definitions_[pending_->index].preparation;
    if (op.steps_done_ < steps.size()) {
        steps[op.steps_done_]();
        ++op.steps_done_;
    }
    // With three steps, successive calls give 0.3, 0.6 and 0.9; with none, the first call gives
    // 0.9 and the division by zero is never reached.
    op.advanced_ = true;
    // Preparation fills the first 90 %; activation the rest.
    op.progress_ = op.steps_done_ >= steps.size()
                       ? 0.9f
                       : 0.9f * static_cast<float>(op.steps_done_) / static_cast<float>(steps.size());
}

bool SceneManager::ApplyPendingLoad() {
    if (!pending_) return false;
    if (pending_->operation) {
        const auto& steps = definitions_[pending_->index].preparation;
        // The frame that started the load shows it at 0 before anything is prepared.
        if (!pending_->operation->advanced_ || pending_->operation->steps_done_ < steps.size()) return false;
    }
    Pending due = std::move(*pending_);
    // Emptied before Activate, so a load requested while the new scene is being built stays queued
    // instead of being wiped afterwards.
    pending_.reset();
    Activate(due.index, due.operation ? due.operation->steps_done_ : 0);
    if (due.operation) {
        due.operation->progress_ = 1.f;
        due.operation->done_ = true;
    }
    return true;
}

bool SceneManager::LoadImmediately(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Log::Error(Str("scene '", name, "' is not in the build"));
        return false;
    }
    pending_.reset();
    Activate(*index, 0);
    return true;
}

void SceneManager::SetEmptyScene() {
    if (!active_) active_ = std::make_unique<Scene>(engine_, "", -1);
}

void SceneManager::Activate(int index, size_t steps_already_done) {
    const SceneDefinition& definition = definitions_[index];
    // A synchronous load prepares everything in this frame.
    for (size_t i = steps_already_done; i < definition.preparation.size(); ++i) definition.preparation[i]();
    if (active_) {
        for (auto& system : engine_.systemsForUnload()) system->SceneUnloading(*active_);
        active_->Unload();
        active_.reset();
    }
    // Must follow the freeing of the old scene: delayed calls are dropped here only once their
    // owner's life token has expired.
    engine_.scheduler().Prune();
    active_ = std::make_unique<Scene>(engine_, definition.name, index);
    Log::Info(Str("scene '", definition.name, "' loading"));
    active_->BeginBuild();
    if (definition.build) definition.build(*active_);
    active_->EndBuild();
}

void SceneManager::UnloadAll() {
    pending_.reset();
    if (active_) {
        for (auto& system : engine_.systemsForUnload()) system->SceneUnloading(*active_);
        // Tears the scene down without freeing it, so activeScene() still refers to an object.
        active_->Unload();
    }
}

}  // namespace ts
