#pragma once
// Base of every behaviour on a GameObject.
//
// Public fields are filled in by the scene set-up; operations are bound to UI by name.
// Callbacks are all optional. Order within a frame (see docs/architecture.md):
//   Awake (on creation, once the scene set-up has filled the fields) -> OnEnable ->
//   Start (once, before the component's first frame) -> per frame: FixedUpdate (per physics step),
//   trigger/collision callbacks, Update, LateUpdate, OnGui -> OnDisable -> OnDestroy.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace ts {

class Engine;
class GameObject;
class Scene;
class Transform;
class Collider;
struct Collision;

// Which callbacks a component type overrides; filled in by AddComponent<T> so the scene only
// calls what exists.
enum CallbackBit : uint32_t {
    kCbUpdate = 1u << 0,
    kCbFixedUpdate = 1u << 1,
    kCbLateUpdate = 1u << 2,
    kCbOnGui = 1u << 3,
    kCbAll = 0xffffffffu,
};

class Component : public LiveObject {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGui() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}

    // Runs the sequence now up to its first wait, then lets the engine resume it.
    // Returns an id for StopSequence.
    uint64_t StartSequence(Sequence sequence);
    void StopSequence(uint64_t id);
    void StopAllSequences();

    // Calls fn after `delay` seconds of scaled time (then every `period` seconds when repeating)
    // while the component lives and its object is active.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    void CancelInvoke();

    // One line for scene dumps and failed checks: a widget's text or value, for instance.
    virtual std::string Describe() const { return {}; }
    // The class name shown in dumps.
    virtual std::string_view TypeName() const;

    bool started() const { return started_; }
    uint32_t callbacks() const { return callbacks_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_sent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    uint32_t callbacks_ = kCbAll;
    std::type_index tracked_as_{typeid(void)};
    uint64_t order_ = 0;  // creation order across the engine
};

// Compile-time check of which callbacks T overrides: &T::Update names Component::Update
// exactly when no class between Component and T declares its own.
template <typename T>
constexpr uint32_t CallbacksOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) mask |= kCbOnGui;
    return mask;
}

// A component type that declares `using TrackAs = Base;` is listed by the scene under Base, so
// systems (renderer, audio, UI) can walk their components without searching every object.
template <typename T>
std::type_index TrackedTypeOf() {
    if constexpr (requires { typename T::TrackAs; })
        return std::type_index(typeid(typename T::TrackAs));
    else
        return std::type_index(typeid(void));
}

}  // namespace ts
