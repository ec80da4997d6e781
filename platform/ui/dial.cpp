#include "platform/ui/dial.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/dial_turn.h"
#include "platform/ui/ui_rect.h"

namespace ts {

float Dial::value() const {
    if (maxAngle <= 0.f) return 0.f;
    return std::clamp(angle_ / maxAngle, -1.f, 1.f);
}

glm::vec2 Dial::Centre() const {
    const PixelRect r = UiRect::ScreenRectOf(gameObject());
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool Dial::Grab(glm::vec2 screen_point) {
    if (!gameObject().activeInHierarchy() || !UiRect::ScreenRectOf(gameObject()).Contains(screen_point))
        return false;
    held_ = true;
    last_point_ = screen_point;
    return true;
}

void Dial::DragTo(glm::vec2 screen_point) {
    if (!held_) return;
    const glm::vec2 c = Centre();
    // Near the centre the angle is noise: keep the last point outside and wait for the pointer
    // to move out again.
    if (glm::length(last_point_ - c) < kDialDeadZone || glm::length(screen_point - c) < kDialDeadZone) {
        if (glm::length(screen_point - c) >= kDialDeadZone) last_point_ = screen_point;
        return;
    }
    angle_ = std::clamp(angle_ + DialTurn(c, last_point_, screen_point), -maxAngle, maxAngle);
    last_point_ = screen_point;
    ShowAngle();
}

void Dial::Release() {
    held_ = false;
}

void Dial::SpringBackFrame() {
    if (held_ || angle_ == 0.f) return;
    angle_ = SpringBack(angle_, returnSpeed * engine().time().deltaTime);
    ShowAngle();
}

void Dial::ShowAngle() {
    // The rect's local Z turns counter-clockwise as the player sees it.
    transform().SetLocalEulerAngles({0.f, 0.f, -angle_});
}

}  // namespace ts
