#include "platform/ui/show_for_touch.h"

#include "platform/engine/engine.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"

namespace ts {

void ShowForTouch::Awake() {
    engine().System<UiSystem>();
    Apply(engine().store().ReadInt(alwaysKey, 0) == 1 || engine().System<UiSystem>().touchDriving());
}

void ShowForTouch::LateUpdate() {
    Apply(engine().store().ReadInt(alwaysKey, 0) == 1 || engine().System<UiSystem>().touchDriving());
}

void ShowForTouch::Apply(bool shown) {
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
