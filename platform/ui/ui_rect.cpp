/*
 * Turns anchors and offsets into screen pixels. ScreenRectOf gathers the UiRects between an object
 * and its canvas, then uses each PlaceIn result as the parent of the next. SetAnchoredRect and
 * Stretch only fill in the fields that PlaceIn reads.
 */
#include "platform/ui/ui_rect.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace ts {

void UiRect::SetAnchoredRect(glm::vec2 anchor, glm::vec2 pivot_point, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivot_point;
    // Size (100, 40), pivot (0.5, 0) and position (0, 10) give offsets (-50, 10) and (50, 50).
    offsetMin = position - size * pivot_point;
    offsetMax = position + size * (glm::vec2(1.f) - pivot_point);
}

void UiRect::Stretch(glm::vec2 inset_min, glm::vec2 inset_max) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    offsetMin = inset_min;
    // offsetMax points right and up from the upper-right anchor, so an inward inset has to be
    // negative.
    offsetMax = -inset_max;
}

PixelRect UiRect::PlaceIn(const PixelRect& parent, float scale) const {
    // Work y-up from the parent's bottom-left corner, then flip into screen pixels.
    float left = anchorMin.x * parent.width + offsetMin.x * scale;
    float right = anchorMax.x * parent.width + offsetMax.x * scale;
    float bottom = anchorMin.y * parent.height + offsetMin.y * scale;
    float top = anchorMax.y * parent.height + offsetMax.y * scale;
    // In a parent 600 high at y = 0, bottom 10 and top 50 give y = 550 and height 40.
    return {parent.x + left, parent.yMax() - top, right - left, top - bottom};
}

PixelRect UiRect::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

PixelRect UiRect::ScreenRectOf(const GameObject& object) {
    // Walk up to the canvas (or the root), then place each rect top-down: one pass, no recursion.
    thread_local std::vector<const UiRect*> chain;
    // The buffer outlives the call, so the previous call's pointers must go first.
    chain.clear();
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // The loop ends before looking for a UiRect on the canvas object, so one placed there has
        // no effect.
        if ((canvas = o.GetComponent<Canvas>())) break;
        if (const UiRect* r = o.GetComponent<UiRect>()) chain.push_back(r);
    }
    PixelRect rect;
    float scale = 1.f;
    if (canvas) {
        rect = canvas->ScreenRect();
        scale = canvas->scaleFactor();
    } else {
        const Screen& screen = object.engine().screen();
        rect = {0.f, 0.f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    // The chain was filled from the object upwards, so it is read backwards to place the outermost
    // rect first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->PlaceIn(rect, scale);
    return rect;
}

}  // namespace ts
