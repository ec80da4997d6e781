/*
 * Works out whether an object is really active and reports changes of activity, parent or
 * components to its scene. One global version number stands for the structure of all objects, and
 * cached answers are good only while it is unchanged.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/scene.h"

namespace ts {

namespace {
// Starts at 1 so that caches whose stored version begins at 0 are filled on first use.
uint64_t g_structure_version = 1;
}

uint64_t StructureVersion() { return g_structure_version; }
void StructureChanged() { ++g_structure_version; }

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {
    StructureChanged();
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
    if (active_version_ == StructureVersion()) return active_in_hierarchy_;
    bool active = true;
    for (const Transform* t = &transform_; t && active; t = t->parent()) active = t->gameObject().active_self_;
    active_in_hierarchy_ = active;
    active_version_ = StructureVersion();
    return active;
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    scene_->ActivityChanged(*this);
}

void GameObject::HierarchyChanged() { scene_->ActivityChanged(*this); }

void GameObject::Attach(std::unique_ptr<Component> component, uint32_t callbacks, std::type_index tracked_as) {
    // These fields must be set before ComponentAttached, which sorts the component into lists by
    // them and may run Awake at once.
    component->object_ = this;
    component->callbacks_ = callbacks;
    component->tracked_as_ = tracked_as;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->ComponentAttached(ref);
}

}  // namespace ts
