#include "kits/drive/drive_steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/dial_turn.h"
#include "platform/ui/ui_rect.h"

namespace ts {

glm::vec2 DriveSteeringWheel::Centre() const {
    const PixelRect rect = UiRect::ScreenRectOf(gameObject());
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

bool DriveSteeringWheel::Grab(glm::vec2 screen_point) {
    if (!UiRect::ScreenRectOf(gameObject()).Contains(screen_point)) return false;
    held_ = true;
    last_point_ = screen_point;
    return true;
}

void DriveSteeringWheel::DragTo(glm::vec2 screen_point) {
    if (!held_) return;
    const float turn = DialTurn(Centre(), last_point_, screen_point);
    last_point_ = screen_point;
    angle_ = std::clamp(angle_ + turn, -maxAngle, maxAngle);
}

void DriveSteeringWheel::Release() {
    held_ = false;
}

void DriveSteeringWheel::Update() {
    const Input& input = engine().input();
    glm::vec2 point = input.mousePosition();
    bool pressed = input.GetMouseButton(0);
    if (input.touchCount() > 0) {
        // The finger that is on the wheel, else the first one.
        bool found = false;
        for (const Touch& touch : input.touches())
            if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled &&
                (!found || UiRect::ScreenRectOf(gameObject()).Contains(touch.position))) {
                point = touch.position;
                found = true;
            }
        pressed = found;
    }
    if (pressed && !held_)
        Grab(point);
    else if (pressed)
        DragTo(point);
    else
        Release();
    if (!held_ && angle_ != 0.f) {
        angle_ = SpringBack(angle_, returnSpeed * engine().time().deltaTime);
    }
    transform().SetLocalRotation(glm::angleAxis(glm::radians(-angle_), glm::vec3(0.f, 0.f, 1.f)));
}

std::string DriveSteeringWheel::Describe() const {
    return Str("DriveSteeringWheel value=", value(), " held=", held_ ? "true" : "false");
}

}  // namespace ts
