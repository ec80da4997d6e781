#pragma once
// A scene owns its objects and their components. Objects are created by the scene set-up or at
// run time; Destroy queues, and the frame's end frees.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"

namespace ts {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int build_index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return build_index_; }
    Engine& engine() const { return *engine_; }

    // A new object at the world origin, child of `parent` when given (keeping local values zero).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Queues the object (and everything below it) or the component for freeing at the frame's end.
    // OnDisable and OnDestroy run then. Destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Objects: active ones only (as players see the scene), first in creation order.
    // `path` is a name, or names joined by '/' from a root object.
    GameObject* Find(std::string_view path) const;
    GameObject* FindIncludingInactive(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool include_inactive = false) const {
        for (auto& o : objects_)
            if (!o->IsDestroying() && (include_inactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->IsDestroying() && (include_inactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Components whose type declares `using TrackAs = Base;`, in creation order (destroyed ones
    // stay listed until freed; check IsDestroying).
    template <typename Base>
    std::vector<Base*> Tracked() const {
        std::vector<Base*> out;
        auto it = tracked_.find(std::type_index(typeid(Base)));
        if (it != tracked_.end())
            for (Component* c : it->second) out.push_back(static_cast<Base*>(c));
        return out;
    }

    // True while the scene set-up runs: Awake and OnEnable wait until it ends.
    bool building() const { return building_; }

    // --- driven by the engine -----------------------------------------------------------------
    void BeginBuild() { building_ = true; }
    // Ends set-up: every Awake (creation order), with OnEnable right after each.
    void EndBuild();
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGui();
    // Frees what Destroy queued. Returns true when something was freed.
    bool FreeDestroyed();
    // Tears everything down (OnDisable, OnDestroy) ahead of freeing the scene.
    void Unload();
    // Moves a root object with its children into `target` (objects that survive loads).
    void MoveRootTo(GameObject& root, Scene& target);

    // Called by GameObject.
    void ComponentAttached(Component& component);
    // A component was enabled after creation: it starts before its next frame if it never did.
    void ComponentEnabled(Component& component);
    void ActivityChanged(GameObject& object);

private:
    static void Wake(Component& component);
    void Adopt(Component& component);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void DropFromLists(Component& component);

    Engine* engine_;
    std::string name_;
    int build_index_;
    bool building_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> awake_queue_;
    std::vector<Component*> start_queue_;
    std::vector<Component*> updates_, fixed_updates_, late_updates_, guis_;
    std::unordered_map<std::type_index, std::vector<Component*>> tracked_;
    mutable std::vector<std::pair<std::string, GameObject*>> tag_cache_;
    mutable uint64_t tag_cache_version_ = 0;
    std::vector<GameObject*> destroy_objects_;
    std::vector<Component*> destroy_components_;
};

}  // namespace ts
