#pragma once
// A named object in a scene: a Transform plus components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace ts {

// Bumped whenever an object anywhere gains or loses a component, is activated, deactivated,
// re-parented, re-tagged, destroyed or moved to another scene: lookups that depend only on that
// structure (a collider's body, the object with a tag) are cached against it.
uint64_t StructureVersion();
void StructureChanged();

class GameObject : public LiveObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        StructureChanged();
    }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const;
    // Deactivating stops the sequences of every component below; (re)activating wakes and
    // enables them, and components not started yet start before their first frame.
    void SetActive(bool active);

    // Creates a component of type T on this object. Outside scene set-up its Awake and OnEnable
    // run at once (as with any object created at run time); during set-up they run after it.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), CallbacksOf<T>(), TrackedTypeOf<T>());
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first.
    template <typename T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        if (include_inactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, include_inactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Called by Transform when the parent changes: activity may have changed.
    void HierarchyChanged();

private:
    friend class Scene;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
        if (include_inactive || activeInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, include_inactive);
    }
    void Attach(std::unique_ptr<Component> component, uint32_t callbacks, std::type_index tracked_as);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool last_active_in_hierarchy_ = true;
    // activeInHierarchy() as of the structure version beside it: every (de)activation and
    // re-parenting bumps that version, and colliders, widgets and lookups ask every frame.
    mutable bool active_in_hierarchy_ = true;
    mutable uint64_t active_version_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// An object's GetComponentsInChildren<T>(), kept until the objects' structure changes (a component
// gained or lost, an object (de)activated, re-parented or destroyed): for a component that reads a
// car's wheels or boxes every frame. The components themselves are read live.
template <typename T>
class ChildComponents {
  public:
    const std::vector<T*>& Of(const GameObject& root) {
        if (&root != root_ || version_ != StructureVersion()) {
            items_ = root.GetComponentsInChildren<T>();
            root_ = &root;
            version_ = StructureVersion();
        }
        return items_;
    }

  private:
    const GameObject* root_ = nullptr;
    uint64_t version_ = 0;
    std::vector<T*> items_;
};

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace ts
