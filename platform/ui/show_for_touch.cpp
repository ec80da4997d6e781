/*
 * Turns the stored choice, or in Auto the interface's touch-driving flag, into one shown-or-hidden
 * answer and writes it to the CanvasGroup of each target. The answer is worked out again every
 * LateUpdate, but Apply touches the groups only when it flips.
 */
#include "platform/ui/show_for_touch.h"

#include "platform/engine/engine.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"

namespace ts {

TouchControlsMode ReadTouchControlsMode(const PersistentStore& store, std::string_view key) {
    const int stored = store.ReadInt(key, 0);
    // Comparing with known values instead of casting makes a stored 7 read as Auto rather than as
    // an unnamed enum value.
    if (stored == static_cast<int>(TouchControlsMode::On)) return TouchControlsMode::On;
    if (stored == static_cast<int>(TouchControlsMode::Off)) return TouchControlsMode::Off;
    return TouchControlsMode::Auto;
}

std::string_view TouchControlsModeLabel(TouchControlsMode mode) {
    switch (mode) {
        case TouchControlsMode::On:
            return "On";
        case TouchControlsMode::Off:
            return "Off";
        default:
            return "Auto";
    }
}

void ShowForTouch::Awake() {
    // Settles the visibility at once instead of waiting for the first LateUpdate.
    LateUpdate();
}

void ShowForTouch::LateUpdate() {
    switch (ReadTouchControlsMode(engine().store(), alwaysKey)) {
        case TouchControlsMode::On:
            return Apply(true);
        case TouchControlsMode::Off:
            return Apply(false);
        default:
            return Apply(engine().System<UiSystem>().touchDriving());
    }
}

void ShowForTouch::Apply(bool shown) {
    // shown_ starts out true, so applied_ is what lets a first Apply(true) through to set up the
    // groups.
    if (applied_ && shown == shown_) return;
    applied_ = true;
    shown_ = shown;
    auto hide = [shown](GameObject& o) {
        CanvasGroup* group = o.GetComponent<CanvasGroup>();
        if (!group) group = &o.AddComponent<CanvasGroup>();
        group->alpha = shown ? 1.f : 0.f;
        group->blocksRaycasts = shown;
    };
    if (targets.empty()) hide(gameObject());
    for (const Ref<GameObject>& t : targets)
        if (t) hide(*t);
}

std::string ShowForTouch::Describe() const {
    return shown_ ? "ShowForTouch shown" : "ShowForTouch hidden";
}

}  // namespace ts
