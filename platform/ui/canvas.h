#pragma once
// The root of a UI: every widget below it is laid out in the canvas's reference pixels and drawn
// over the whole screen. Canvases with a higher sortingOrder draw (and take the pointer) on top.
//
// A Canvas below another canvas starts a new, separately sorted canvas over the whole screen.

#include "platform/engine/component.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

class GameObject;

class Canvas : public Component {
  public:
    using TrackAs = Canvas;

    // The screen size the layout was designed for; offsets are in these pixels.
    float referenceWidth = 1280.f;
    float referenceHeight = 720.f;
    // True: the reference screen always fits inside the window (the smaller of the width and height
    // ratios), so a layout that fits 1280 x 720 fits every window shape: a 4:3 window gains room
    // below, a 21:9 one at the sides. False: matchWidthOrHeight decides.
    bool expand = true;
    // 0 follows the width ratio, 1 the height ratio, in between a log-space blend of the two.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // The player's interface size (the settings screen's DPI factor). With `expand` it can only
    // shrink the interface: above 1 the reference screen would no longer fit the window, and pieces
    // anchored to opposite edges would run into each other.
    float scaleMultiplier = 1.f;

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The whole screen.
    PixelRect ScreenRect() const;

    // The blend of scaleFactor, for a given screen.
    static float ScreenScale(float screen_width, float screen_height, float reference_width,
                             float reference_height, float match);
    // The nearest canvas at or above the object, or null.
    static Canvas* Of(const GameObject& object);

  private:
    mutable bool warned_ = false;
};

}  // namespace ts
