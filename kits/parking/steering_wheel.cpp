#include "kits/parking/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/dial_turn.h"
#include "platform/ui/ui_rect.h"

namespace ts {

float SteeringWheel::value() const {
    if (maxAngle <= 0.f) return 0.f;
    return std::clamp(angle_ / maxAngle, -1.f, 1.f);
}

glm::vec2 SteeringWheel::Centre() const {
    const PixelRect r = UiRect::ScreenRectOf(gameObject());
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool SteeringWheel::Grab(glm::vec2 screen_point) {
    const PixelRect r = UiRect::ScreenRectOf(gameObject());
    if (!gameObject().activeInHierarchy() || !r.Contains(screen_point)) return false;
    held_ = true;
    last_point_ = screen_point;
    return true;
}

void SteeringWheel::DragTo(glm::vec2 screen_point) {
    if (!held_) return;
    const glm::vec2 c = Centre();
    // Near the centre the angle is noise: wait for the pointer to move out.
    if (glm::length(last_point_ - c) < kDialDeadZone || glm::length(screen_point - c) < kDialDeadZone) {
        if (glm::length(screen_point - c) >= kDialDeadZone) last_point_ = screen_point;
        return;
    }
    angle_ = std::clamp(angle_ + DialTurn(c, last_point_, screen_point), -maxAngle, maxAngle);
    last_point_ = screen_point;
    ShowAngle();
}

void SteeringWheel::Release() {
    held_ = false;
    pointer_grab_ = false;
}

void SteeringWheel::Update() {
    const Input& in = engine().input();
    if (in.GetMouseButtonDown(0) && Grab(in.mousePosition())) pointer_grab_ = true;
    if (pointer_grab_ && held_) {
        if (in.GetMouseButton(0)) {
            DragTo(in.mousePosition());
        } else {
            Release();
        }
    }
    if (!held_ && angle_ != 0.f) {
        angle_ = SpringBack(angle_, returnSpeed * engine().time().deltaTime);
        ShowAngle();
    }
    // Only changes are fed: a wheel at rest leaves the axis to the keys.
    if (feedHorizontalAxis && value() != fed_) {
        fed_ = value();
        engine().input().FeedControlAxis("Horizontal", fed_);
    }
}

void SteeringWheel::ShowAngle() {
    // The rect's local Z turns counter-clockwise as the player sees it.
    transform().SetLocalEulerAngles({0.f, 0.f, -angle_});
}

std::string SteeringWheel::Describe() const {
    return Str("value=", value(), " angle=", angle_, " held=", held_ ? 1 : 0);
}

}  // namespace ts
