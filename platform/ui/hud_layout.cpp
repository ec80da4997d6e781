/*
 * Places HUD pieces by a fixed table of regions and decides each frame which of the competing
 * pieces show. Build makes one object per region; place buttons are registered with the layout and
 * sorted in its LateUpdate, while notices are found as children of the Notices region and stacked
 * in theirs. Both rely on Reorder, which carries the newest-first order from one frame to the
 * next. The remaining components act when their object is enabled or disabled.
 */
#include "platform/ui/hud_layout.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace ts {
namespace {

struct RegionRect {
    glm::vec2 anchor;  // and pivot
    glm::vec2 position;
    glm::vec2 size;
};

// Reference pixels (1280 × 720, y up): the top row and the bottom row each fit side by side in
// 1110, and the notices sit between the top row and the bottom corners, so the layout still holds
// with the interface scaled up a little.
constexpr RegionRect kRects[] = {
    {{0.5f, 1.f}, {0.f, -8.f}, {440.f, 104.f}},    // TopBar
    {{0.f, 1.f}, {16.f, -8.f}, {300.f, 104.f}},    // TopLeft
    {{1.f, 1.f}, {-16.f, -8.f}, {300.f, 104.f}},   // TopRight
    {{0.5f, 1.f}, {0.f, -124.f}, {560.f, 300.f}},  // Notices
    {{0.f, 0.f}, {16.f, 16.f}, {400.f, 300.f}},    // BottomLeft
    {{1.f, 0.f}, {-16.f, 16.f}, {400.f, 390.f}},   // BottomRight
    {{0.5f, 0.f}, {0.f, 24.f}, {270.f, 320.f}},    // PlaceButton
};

// Indexed by the value of HudRegion, so the names must stay in the enum's order.
constexpr std::string_view kNames[] = {"TopBar",     "TopLeft",     "TopRight",    "Notices",
                                       "BottomLeft", "BottomRight", "PlaceButton", "Modal"};

// Read from the offsets alone; the anchors play no part.
glm::vec2 SizeOf(const UiRect& rect) {
    return rect.offsetMax - rect.offsetMin;
}

void SetRect(UiRect& rect, HudRegion region) {
    const RegionRect& r = kRects[static_cast<size_t>(region)];
    if (region == HudRegion::Modal)
        rect.Stretch();
    else
        rect.SetAnchoredRect(r.anchor, r.anchor, r.position, r.size);
}

// Newest first: the ones shown now that were not before go to the front, hidden ones leave.
void Reorder(const std::vector<GameObject*>& shown, std::vector<Ref<GameObject>>& order) {
    // Afterwards the order holds no null entries, which lets the callers dereference what is left.
    // From order A, B and shown B, C, D, this leaves B; the loop below then puts C and D in front
    // in turn, giving D, C, B.
    std::erase_if(order, [&](const Ref<GameObject>& o) {
        return !o || std::find(shown.begin(), shown.end(), o.get()) == shown.end();
    });
    for (GameObject* o : shown)
        if (std::none_of(order.begin(), order.end(), [o](const Ref<GameObject>& r) { return r.get() == o; }))
            order.insert(order.begin(), Ref<GameObject>(o));
}

}  // namespace

std::string_view HudLayout::Name(HudRegion region) {
    return kNames[static_cast<size_t>(region)];
}

HudLayout& HudLayout::Build(Scene& scene, GameObject& canvas) {
    HudLayout& layout = canvas.AddComponent<HudLayout>();
    for (size_t i = 0; i < layout.regions_.size(); ++i) {
        const auto region = static_cast<HudRegion>(i);
        GameObject& object = MakeRegion(scene, canvas, region, "Hud" + std::string(Name(region)));
        if (region == HudRegion::Notices) object.AddComponent<NoticeStack>();
        // Region() dereferences these entries unchecked, so each one has to be filled here.
        layout.regions_[i] = &object;
    }
    return layout;
}

GameObject& HudLayout::MakeRegion(Scene& scene, GameObject& parent, HudRegion region, std::string name) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    SetRect(object.AddComponent<UiRect>(), region);
    return object;
}

void HudLayout::AddPlaceButton(GameObject& button) {
    UiRect* rect = button.GetComponent<UiRect>();
    if (!rect) rect = &button.AddComponent<UiRect>();
    const RegionRect& r = kRects[static_cast<size_t>(HudRegion::PlaceButton)];
    // The size is read from the old offsets before the call replaces them, so the button keeps its
    // own size and takes just the anchor and position from the table.
    rect->SetAnchoredRect(r.anchor, r.anchor, r.position, SizeOf(*rect));
    place_buttons_.push_back(&button);
}

// Answers as of the last LateUpdate, since the order is not refreshed here; an entry that has
// become null since then is passed over.
GameObject* HudLayout::shownPlaceButton() const {
    for (const Ref<GameObject>& r : place_order_)
        if (r) return r.get();
    return nullptr;
}

void HudLayout::LateUpdate() {
    std::vector<GameObject*> shown;
    for (const Ref<GameObject>& b : place_buttons_)
        if (b && b->activeInHierarchy() && !b->IsDestroying()) shown.push_back(b.get());
    Reorder(shown, place_order_);
    for (size_t i = 0; i < place_order_.size(); ++i) {
        GameObject& button = *place_order_[i];
        // Waiting buttons are hidden through their CanvasGroup and stay active. Deactivating them
        // would drop them from `shown` and lose their place in the order. With A shown and then B,
        // B has alpha 1 and A has 0; when B goes, A moves to the front and gets 1 again. The
        // values are written each frame, so other code cannot keep its own alpha on these groups.
        CanvasGroup* group = button.GetComponent<CanvasGroup>();
        if (!group) group = &button.AddComponent<CanvasGroup>();
        const bool front = i == 0;
        group->alpha = front ? 1.f : 0.f;
        group->interactable = front;
        group->blocksRaycasts = front;
    }
}

HudLayout* HudLayout::Of(const Scene& scene) {
    // Passing over a layout that is being destroyed lets a replacement built in the same scene be
    // found.
    for (HudLayout* layout : scene.Tracked<HudLayout>())
        if (!layout->IsDestroying()) return layout;
    return nullptr;
}

GameObject& HudLayout::Region(HudRegion region) const {
    return *regions_[static_cast<size_t>(region)];
}

void NoticeStack::LateUpdate() {
    std::vector<GameObject*> shown;
    for (Transform* t : transform().children())
        if (t->gameObject().activeSelf() && !t->gameObject().IsDestroying()) shown.push_back(&t->gameObject());
    Reorder(shown, order_);
    float y = 0.f;
    for (const Ref<GameObject>& notice : order_) {
        UiRect* rect = notice->GetComponent<UiRect>();
        // A child without a UiRect takes no room in the column.
        if (!rect) continue;
        const glm::vec2 size = SizeOf(*rect);
        // Position and anchors are overwritten each frame; the size alone is the notice's own.
        // With heights 60 and 40 and a gap of 10, the notices start at 0 and -70, and a third
        // would start at -120.
        rect->SetAnchoredRect({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -y}, size);
        y += size.y + gap;
    }
}

void TimedNotice::OnEnable() {
    // Each showing gets the full time again. A change to `seconds` while the notice is up counts
    // from the next showing.
    remaining_ = seconds;
}

void TimedNotice::Update() {
    remaining_ -= engine().time().unscaledDeltaTime;
    if (remaining_ <= 0.f) gameObject().SetActive(false);
}

void HidesWhileShown::OnEnable() {
    hidden_.clear();
    // Objects that are already inactive are not recorded, so OnDisable does not switch on
    // something that was off before. The names are matched once, here: an object created or
    // renamed later stays visible. Collecting comes before hiding because SetActive can run other
    // components' code, which should not happen while the scene's list is being walked.
    for (const auto& object : scene().objects())
        if (!object->IsDestroying() && object->activeSelf() &&
            std::find(names.begin(), names.end(), object->name()) != names.end())
            hidden_.push_back(object.get());
    for (const Ref<GameObject>& o : hidden_) o->SetActive(false);
}

void HidesWhileShown::OnDisable() {
    // An object may have been destroyed while it was hidden, hence the null check.
    for (const Ref<GameObject>& o : hidden_)
        if (o) o->SetActive(true);
    hidden_.clear();
}

}  // namespace ts
