/*
 * Follows one pointer from press to release. Track first continues the current hold; if that has
 * ended, it lets go and looks for a new press in the same call.
 */
#include "kits/joystick/pointer_capture.h"

namespace ts {

std::optional<glm::vec2> PointerCapture::Track(const Input& input, const PixelRect& area) {
    if (finger_ && *finger_ == kMouse) {
        // A touch arriving ends a mouse hold, even with the button still down.
        if (input.GetMouseButton(0) && input.touchCount() == 0) return input.mousePosition();
        finger_.reset();
    } else if (finger_) {
        for (const Touch& touch : input.touches())
            if (touch.fingerId == *finger_) {
                // Leaves the loop for the reset below, as does a finger missing from the list.
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) break;
                return touch.position;
            }
        finger_.reset();
    }
    // Only a fresh press counts, so a finger sliding in from outside does not grab the control.
    for (const Touch& touch : input.touches())
        if (touch.phase == TouchPhase::Began && area.Contains(touch.position)) {
            finger_ = touch.fingerId;
            return touch.position;
        }
    if (input.touchCount() == 0 && input.GetMouseButtonDown(0) && area.Contains(input.mousePosition())) {
        finger_ = kMouse;
        return input.mousePosition();
    }
    return std::nullopt;
}

}  // namespace ts
