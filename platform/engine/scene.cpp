/*
 * Owns a scene's objects and decides when their components' callbacks run. An attached component
 * joins the per-callback lists at once, wakes when its object is active and set-up is over, then
 * waits in start_queue_ for RunPendingStarts; only after Start do the Run loops call it. Destroy
 * merely marks and queues, and FreeDestroyed later sends OnDisable and OnDestroy and releases the
 * memory, so pointers to destroyed objects hold until then. The component flags awoken_, started_
 * and enable_sent_ carry this progress between the methods and keep callbacks from being sent
 * twice.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {
// Shared by all scenes, so a component moved to another scene keeps its number and its place in
// the Start order there.
std::atomic<uint64_t> g_creation_order{1};

// Empty parts are dropped: "/A//B" gives "A" and "B", and an empty path gives no parts. The views
// point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(&engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    if (!objects_.empty()) Unload();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject& object = *objects_.back();
    object.last_active_in_hierarchy_ = true;
    if (parent) {
        object.transform().SetParent(parent, false);
    }
    return object;
}

void Scene::Destroy(GameObject& object) {
    if (object.IsDestroying()) return;
    StructureChanged();
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is marked now, so lookups skip it at once, but only the top object is
    // queued: FreeDestroyed collects the subtree again and so also takes children added in
    // between.
    for (GameObject* o : subtree) {
        o->MarkDestroying();
        for (auto& c : o->components_) c->MarkDestroying();
    }
    destroy_objects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroying()) return;
    StructureChanged();
    component.MarkDestroying();
    destroy_components_.push_back(&component);
}

void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

GameObject* Scene::FindIncludingInactive(std::string_view path) const {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    // A single name matches an object at any depth, while a longer path must begin at a root.
    if (parts.size() == 1) {
        for (auto& o : objects_)
            if (!o->IsDestroying() && o->name() == parts[0]) return o.get();
        return nullptr;
    }
    for (auto& o : objects_) {
        if (o->IsDestroying() || o->transform().parent() || o->name() != parts[0]) continue;
        Transform* t = &o->transform();
        // When the rest of the path is not found, the search goes on, since a later root may bear
        // the same name.
        for (size_t i = 1; t && i < parts.size(); ++i) t = t->Find(parts[i]);
        if (t && !t->gameObject().IsDestroying()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    auto parts = SplitPath(path);
    if (parts.size() == 1) {
        for (auto& o : objects_)
            if (!o->IsDestroying() && o->name() == parts[0] && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    GameObject* found = FindIncludingInactive(path);
    return found && found->activeInHierarchy() ? found : nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // Components ask for the player or the camera every frame: the answer holds until the
    // objects' structure changes.
    if (tag_cache_version_ != StructureVersion()) {
        tag_cache_.clear();
        tag_cache_version_ = StructureVersion();
    }
    for (const auto& [cached, object] : tag_cache_)
        if (cached == tag) return object;
    GameObject* found = nullptr;
    for (auto& o : objects_)
        if (!o->IsDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) {
            found = o.get();
            break;
        }
    // A miss is stored too, as null, so asking again for an absent tag does not walk the objects
    // until the structure changes.
    tag_cache_.emplace_back(std::string(tag), found);
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroying() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->IsDestroying()) out.push_back(o.get());
    return out;
}

void Scene::ComponentAttached(Component& c) {
    StructureChanged();
    c.order_ = g_creation_order++;
    // Listing a component before it has woken is harmless because Runs rejects it until its Start
    // has been called.
    Adopt(c);
    if (building_) {
        awake_queue_.push_back(&c);
    } else if (c.gameObject().activeInHierarchy()) {
        Wake(c);
    }
}

void Scene::Adopt(Component& c) {
    if (c.callbacks_ & kCbUpdate) updates_.push_back(&c);
    if (c.callbacks_ & kCbFixedUpdate) fixed_updates_.push_back(&c);
    if (c.callbacks_ & kCbLateUpdate) late_updates_.push_back(&c);
    if (c.callbacks_ & kCbOnGui) guis_.push_back(&c);
    if (c.tracked_as_ != std::type_index(typeid(void))) tracked_[c.tracked_as_].push_back(&c);
    // Matters for a component moved between scenes after Awake but before Start: its entry in the
    // old queue is gone. A newly attached one is not awake yet and is queued by Wake instead.
    if (c.awoken_ && !c.started_) start_queue_.push_back(&c);
}

void Scene::ComponentEnabled(Component& c) {
    // RunPendingStarts discards disabled components from its queue, so enabling one has to queue
    // it again. Duplicates do no harm, as they are removed there.
    if (!c.started_) start_queue_.push_back(&c);
}

void Scene::Wake(Component& c) {
    if (c.awoken_ || c.IsDestroying()) return;
    // Set before Awake, so activity changes made inside Awake do not wake the component a second
    // time.
    c.awoken_ = true;
    c.Awake();
    // Awake may have moved the object to the surviving scene, disabled or destroyed it.
    if (c.IsDestroying()) return;
    if (c.enabled_ && !c.enable_sent_ && c.gameObject().activeInHierarchy()) {
        c.enable_sent_ = true;
        c.OnEnable();
    }
    // Queued through c.scene(), not this scene, because Awake may have moved the object and its
    // new scene must run the Start. A disabled component may be queued as well; RunPendingStarts
    // filters it out.
    if (!c.started_) c.scene().start_queue_.push_back(&c);
}

void Scene::EndBuild() {
    // Cleared first, so components that an Awake adds to active objects wake immediately instead
    // of joining the queue being walked.
    building_ = false;
    // Every Awake of the set-up runs before any Start; components of inactive objects wake
    // when their object is first activated.
    for (size_t i = 0; i < awake_queue_.size(); ++i) {
        Component* c = awake_queue_[i];
        if (!c->IsDestroying() && c->gameObject().activeInHierarchy()) Wake(*c);
    }
    awake_queue_.clear();
}

void Scene::ActivityChanged(GameObject& root) {
    StructureChanged();
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    Scheduler& scheduler = engine_->scheduler();
    for (GameObject* o : subtree) {
        bool now = o->activeInHierarchy();
        // Only a change in effective activity counts: under an inactive parent, SetActive(true) on
        // an inactive child gives false both before and after, so no callback is sent.
        if (now == o->last_active_in_hierarchy_) continue;
        o->last_active_in_hierarchy_ = now;
        // During set-up the new state is only recorded, as EndBuild wakes by the final state.
        // Objects being destroyed get their OnDisable from FreeDestroyed.
        if (building_ || o->IsDestroying()) continue;
        // Index loop: callbacks may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->IsDestroying()) continue;
            if (now) {
                if (!c->awoken_) {
                    Wake(*c);
                } else if (c->enabled_ && !c->enable_sent_) {
                    c->enable_sent_ = true;
                    c->OnEnable();
                    // An inactive component was dropped from the start queue if a pass came by
                    // meanwhile, so it is queued again.
                    if (!c->started_) start_queue_.push_back(c);
                }
            } else {
                if (c->enable_sent_) {
                    c->enable_sent_ = false;
                    c->OnDisable();
                }
                // Deactivating the object ends sequences and delayed calls for good, and
                // reactivation does not restore them. Component::SetEnabled(false) leaves them
                // running.
                scheduler.StopAll(*c);
                scheduler.CancelInvokes(*c);
            }
        }
    }
}

void Scene::RunPendingStarts() {
    // Starts may add components (and so more starts): run until the queue is empty.
    while (!start_queue_.empty()) {
        std::vector<Component*> batch;
        // Taking the queue away lets Start callbacks queue more components without disturbing this
        // loop; those run in the next batch of the same call.
        batch.swap(start_queue_);
        // Sorting also puts duplicates side by side, which std::unique needs: orders 7, 3, 7
        // become 3, 7, 7 and then 3, 7.
        std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
        for (Component* c : batch) {
            // Components skipped here leave the queue; enabling them or activating their object
            // puts them back.
            if (c->started_ || c->IsDestroying() || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

namespace {
// Requiring started() means a component created during Update gets no Update or LateUpdate until a
// later RunPendingStarts has started it.
bool Runs(const Component* c) { return c->started() && c->enabled() && !c->IsDestroying() && c->isActiveAndEnabled(); }
}  // namespace

void Scene::RunFixedUpdate() {
    // Walked by index because a callback may add components, which can reallocate the list and
    // would invalidate iterators.
    for (size_t i = 0; i < fixed_updates_.size(); ++i)
        if (Runs(fixed_updates_[i])) fixed_updates_[i]->FixedUpdate();
}
void Scene::RunUpdate() {
    for (size_t i = 0; i < updates_.size(); ++i)
        if (Runs(updates_[i])) updates_[i]->Update();
}
void Scene::RunLateUpdate() {
    for (size_t i = 0; i < late_updates_.size(); ++i)
        if (Runs(late_updates_[i])) late_updates_[i]->LateUpdate();
}
void Scene::RunOnGui() {
    for (size_t i = 0; i < guis_.size(); ++i)
        if (Runs(guis_[i])) guis_[i]->OnGui();
}

void Scene::DropFromLists(Component& c) {
    auto drop = [&](std::vector<Component*>& list) { std::erase(list, &c); };
    drop(updates_);
    drop(fixed_updates_);
    drop(late_updates_);
    drop(guis_);
    drop(start_queue_);
    drop(awake_queue_);
    // Uses find rather than operator[], so an untracked component does not create an empty list.
    if (auto it = tracked_.find(c.tracked_as_); it != tracked_.end()) drop(it->second);
}

bool Scene::FreeDestroyed() {
    bool freed = false;
    Scheduler& scheduler = engine_->scheduler();
    auto tear_down = [&](Component& c) {
        // OnDisable goes only to components whose OnEnable was delivered, and OnDestroy only to
        // those that woke, so an object that was never active is freed silently.
        if (c.enable_sent_) {
            c.enable_sent_ = false;
            c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
        // Comes after OnDestroy so that sequences or delayed calls started in it are stopped too,
        // before the component is freed.
        scheduler.StopAll(c);
        scheduler.CancelInvokes(c);
    };
    // OnDestroy may destroy more: loop until nothing is queued.
    while (!destroy_components_.empty() || !destroy_objects_.empty()) {
        freed = true;
        StructureChanged();
        std::vector<Component*> components;
        components.swap(destroy_components_);
        // Single components go before objects: one may sit on an object that is also dying, and
        // erasing it here keeps the object pass from tearing it down again.
        for (Component* c : components) {
            tear_down(*c);
            DropFromLists(*c);
            auto& list = c->gameObject().components_;
            std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> roots;
        roots.swap(destroy_objects_);
        std::unordered_set<GameObject*> dying;
        std::vector<GameObject*> order;
        for (GameObject* root : roots) {
            // Destroying a child and then its parent queues both, and the set makes sure the
            // shared objects are torn down once.
            if (dying.count(root)) continue;
            std::vector<GameObject*> subtree;
            CollectSubtree(*root, subtree);
            for (GameObject* o : subtree)
                if (dying.insert(o).second) order.push_back(o);
        }
        // Callbacks run for the whole batch before any of its objects is freed, so OnDestroy can
        // still reach the other objects in it.
        for (GameObject* o : order)
            for (size_t i = 0; i < o->components_.size(); ++i) tear_down(*o->components_[i]);
        // Gathered after the callbacks, so components they added are dropped from the lists too.
        // The set allows one pass per list instead of one per component.
        std::unordered_set<Component*> dying_components;
        for (GameObject* o : order)
            for (auto& c : o->components_) dying_components.insert(c.get());
        auto drop_dying = [&](std::vector<Component*>& list) {
            std::erase_if(list, [&](Component* c) { return dying_components.count(c) > 0; });
        };
        drop_dying(updates_);
        drop_dying(fixed_updates_);
        drop_dying(late_updates_);
        drop_dying(guis_);
        drop_dying(start_queue_);
        drop_dying(awake_queue_);
        for (auto& [type, list] : tracked_) drop_dying(list);
        // Detach the dying roots so freeing them leaves no pointer in a surviving parent.
        for (GameObject* root : roots)
            if (Transform* parent = root->transform().parent(); parent && !dying.count(&parent->gameObject()))
                root->transform().SetParent(nullptr, true);
        // Free children before parents so no transform outlives its parent's bookkeeping.
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& o : objects_)
            if (dying.count(o.get())) doomed.push_back(std::move(o));
        // The moved-out entries are null and must go before the destructors run, so that a walk
        // over objects_ meets no empty pointer.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
    }
    return freed;
}

void Scene::Unload() {
    unloading_ = true;
    for (GameObject* root : RootObjects()) Destroy(*root);
    // Catches objects the roots did not cover, such as a child created under a parent that was
    // already marked for destruction.
    for (auto& o : objects_)
        if (!o->IsDestroying()) Destroy(*o);
    FreeDestroyed();
    objects_.clear();
    unloading_ = false;
}

void Scene::MoveRootTo(GameObject& root, Scene& target) {
    if (&target == this) return;
    StructureChanged();
    // A parent left behind would be freed with the old scene while its child lives on in the
    // target.
    if (root.transform().parent()) root.transform().SetParent(nullptr, true);
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::unordered_set<GameObject*> moving(subtree.begin(), subtree.end());
    for (auto& o : objects_) {
        if (!o || !moving.count(o.get())) continue;
        for (auto& c : o->components_) {
            // The awake queue keeps its entry: the set-up's Awake pass still wakes it.
            bool queued_awake = std::find(awake_queue_.begin(), awake_queue_.end(), c.get()) != awake_queue_.end();
            DropFromLists(*c);
            if (queued_awake) awake_queue_.push_back(c.get());
            // Rebuilds the target's lists from the component's own fields, including a pending
            // Start.
            target.Adopt(*c);
        }
        o->scene_ = &target;
        target.objects_.push_back(std::move(o));
    }
    // Done after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

}  // namespace ts
