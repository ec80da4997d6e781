/*
 * Feeds the steering wheel one pointer per frame, from touch or else the mouse. A press that
 * starts goes to Grab, one that continues to DragTo, and no press to Release; SpringBackFrame then
 * runs in each case.
 */
#include "kits/drive/drive_steering_wheel.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"

namespace ts {

void DriveSteeringWheel::Update() {
    const Input& input = engine().input();
    glm::vec2 point = input.mousePosition();
    bool pressed = input.GetMouseButton(0);
    if (input.touchCount() > 0) {
        // The finger that is on the wheel, else the first one.
        bool found = false;
        // A later finger replaces the first one only if it is on the wheel.
        for (const Touch& touch : input.touches())
            if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled &&
                (!found || UiRect::ScreenRectOf(gameObject()).Contains(touch.position))) {
                point = touch.position;
                found = true;
            }
        // While touches exist, they overrule the mouse button, so a lifted finger releases the
        // wheel.
        pressed = found;
    }
    if (pressed && !held_)
        Grab(point);
    else if (pressed)
        DragTo(point);
    else
        Release();
    SpringBackFrame();
}

std::string DriveSteeringWheel::Describe() const {
    return Str("DriveSteeringWheel value=", value(), " held=", held_ ? "true" : "false");
}

}  // namespace ts
