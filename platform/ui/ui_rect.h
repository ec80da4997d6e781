#pragma once
// Where a widget object sits inside its parent's rectangle.
//
// Anchors are fractions of the parent rect and offsets are reference pixels (scaled by the
// canvas), as in common UI kits, and they are y-UP: anchor y = 0 is the BOTTOM edge of the parent
// and a positive offset y moves up. ScreenRect converts once to screen pixels (origin top left,
// y down), so layouts written for y-up kits carry over unchanged.
//
// The parent rect is that of the nearest ancestor with a UiRect, or the whole screen at the
// canvas. An object without a UiRect fills its parent's rect. The object's Transform plays no part
// in the layout.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

class GameObject;

class UiRect : public Component {
  public:
    // A new rect fills its parent.
    glm::vec2 anchorMin{0.f, 0.f};
    glm::vec2 anchorMax{1.f, 1.f};
    glm::vec2 offsetMin{0.f, 0.f};  // lower-left corner from anchorMin
    glm::vec2 offsetMax{0.f, 0.f};  // upper-right corner from anchorMax
    // The point of the rect (0..1, y up) that SetAnchoredRect's position places.
    glm::vec2 pivot{0.5f, 0.5f};

    // A fixed-size rect: its pivot point sits `position` reference pixels from a single anchor.
    void SetAnchoredRect(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // Fills the parent, inset by the given reference pixels on each side.
    void Stretch(glm::vec2 inset_min = {0.f, 0.f}, glm::vec2 inset_max = {0.f, 0.f});

    // The rect in screen pixels.
    PixelRect ScreenRect() const;
    // This rect placed in `parent` (screen pixels) with `scale` screen pixels per reference pixel.
    PixelRect PlaceIn(const PixelRect& parent, float scale) const;

    // The screen rect of any object: a canvas covers the screen, a UiRect places itself in its
    // parent, anything else fills its parent.
    static PixelRect ScreenRectOf(const GameObject& object);
};

}  // namespace ts
