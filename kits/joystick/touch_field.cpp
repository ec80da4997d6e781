/*
 * Subtracts the pointer position remembered in last_ from the current one each frame to get a drag
 * delta.
 */
#include "kits/joystick/touch_field.h"

#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"

namespace ts {

void TouchField::Update() {
    const bool was_held = capture_.held();
    const auto pointer = capture_.Track(engine().input(), UiRect::ScreenRectOf(gameObject()));
    TouchDist = {0.f, 0.f};
    if (!pointer) return;
    // was_held predates Track, so a new press yields zero instead of a jump from the last drag's
    // end.
    if (was_held) TouchDist = {pointer->x - last_.x, last_.y - pointer->y};
    last_ = *pointer;
}

void TouchField::OnDisable() {
    capture_.Release();
    TouchDist = {0.f, 0.f};
}

std::string TouchField::Describe() const {
    char line[64];
    std::snprintf(line, sizeof line, "drag (%.1f, %.1f)%s", TouchDist.x, TouchDist.y, held() ? " held" : "");
    return line;
}

}  // namespace ts
