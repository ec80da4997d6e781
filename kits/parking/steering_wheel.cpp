#include "kits/parking/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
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
    const glm::vec2 a = last_point_ - c, b = screen_point - c;
    // Too near the centre the angle is noise: wait for the pointer to move out.
    if (glm::length(a) < 4.f || glm::length(b) < 4.f) {
        if (glm::length(b) >= 4.f) last_point_ = screen_point;
        return;
    }
    // Screen y grows downwards, so this cross product is positive for a clockwise turn.
    const float turn = glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
    angle_ = std::clamp(angle_ + turn, -maxAngle, maxAngle);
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
        const float step = returnSpeed * engine().time().deltaTime;
        angle_ = std::abs(angle_) <= step ? 0.f : angle_ - std::copysign(step, angle_);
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
