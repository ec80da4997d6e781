/*
 * Passes a component's requests on to its object, scene and engine scheduler, and keeps OnEnable
 * and OnDisable paired when the enabled flag changes. GameObject::Attach sets object_ only after
 * construction, so the accessors, sequence calls and Invoke calls must not be used from a
 * component's constructor.
 */
#include "platform/engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag is stored: Scene::Wake reads it afterwards and sends OnEnable
    // itself.
    if (!object_ || IsDestroying() || !awoken_) return;
    if (!object_->activeInHierarchy()) return;
    if (enabled && !enable_sent_) {
        // Set before the callback, so a SetEnabled(false) made inside OnEnable finds the pair open
        // and sends OnDisable.
        enable_sent_ = true;
        OnEnable();
        scene().ComponentEnabled(*this);
    } else if (!enabled && enable_sent_) {
        enable_sent_ = false;
        OnDisable();
    }
}

uint64_t Component::StartSequence(Sequence sequence) {
    return engine().scheduler().Start(*this, std::move(sequence));
}
void Component::StopSequence(uint64_t id) { engine().scheduler().Stop(*this, id); }
void Component::StopAllSequences() { engine().scheduler().StopAll(*this); }

void Component::Invoke(std::function<void()> fn, float delay) {
    engine().scheduler().Invoke(*this, std::move(fn), delay, 0.f, false);
}
void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    engine().scheduler().Invoke(*this, std::move(fn), delay, period, true);
}
void Component::CancelInvoke() { engine().scheduler().CancelInvokes(*this); }

std::string_view Component::TypeName() const {
    // Demangled once per instance would be wasteful; the name is cached per type.
    thread_local std::unordered_map<std::type_index, std::string> names;
    // The returned view points into the map's own string, which stays put as other types are added
    // but lasts only as long as the calling thread.
    auto [it, inserted] = names.try_emplace(std::type_index(typeid(*this)));
    if (inserted) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
        // Keeps what follows the last "::", so a::b::C is shown as C.
        if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        it->second = std::move(name);
    }
    return it->second;
}

}  // namespace ts
