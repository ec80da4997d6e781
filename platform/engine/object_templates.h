#pragma once
// Object templates and resources by name.
//
// A template is a builder registered by name ("DecalEntity"); instantiating it builds a fresh
// object tree in the active scene. Resources are shared assets (meshes, textures, clips) looked up
// by name and type.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/log.h"

namespace ts {

class GameObject;
class Scene;
class Transform;

class ObjectTemplates {
public:
    using Builder = std::function<GameObject&(Scene&, Transform* parent)>;
    void Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
    bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    // Null (and a log line) for an unknown template.
    GameObject* Instantiate(std::string_view name, Scene& scene, Transform* parent = nullptr) const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

class Resources {
public:
    template <typename T>
    void Add(std::string name, std::shared_ptr<T> resource) {
        items_[{std::type_index(typeid(T)), std::move(name)}] = std::move(resource);
    }
    // Null when there is none of that type and name.
    template <typename T>
    std::shared_ptr<T> Load(std::string_view name) const {
        auto it = items_.find({std::type_index(typeid(T)), std::string(name)});
        if (it == items_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }
    // A resource made on first use and kept.
    template <typename T, typename Make>
    std::shared_ptr<T> GetOrAdd(std::string_view name, Make&& make) {
        if (auto found = Load<T>(name)) return found;
        std::shared_ptr<T> made = make();
        Add<T>(std::string(name), made);
        return made;
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::any> items_;
};

}  // namespace ts
