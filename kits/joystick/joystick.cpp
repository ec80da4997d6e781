/*
 * Turns a captured pointer into a stick value, a knob position and input axis feeds. Each Update
 * asks the capture for the pointer, scales its offset by the base's radius and hands the result to
 * Apply, the single place that changes the value. With no pointer the result is zero, so letting
 * go recentres the knob and the axes by the same path.
 */
#include "kits/joystick/joystick.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace ts {

Joystick& Joystick::Create(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 position,
                           float size) {
    GameObject& base = scene.CreateObject(name, &parent.transform());
    base.AddComponent<UiRect>().SetAnchoredRect({0.f, 0.f}, {0.5f, 0.5f}, position, {size, size});
    Image& ring = base.AddComponent<Image>();
    ring.color = {1.f, 1.f, 1.f, 0.18f};
    // The stick finds its pointer through the capture and the base's rectangle, so neither image
    // has to catch UI raycasts.
    ring.raycastTarget = false;
    GameObject& knob = scene.CreateObject(name + "Knob", &base.transform());
    // A base of 220 gets a knob of 90.2.
    const float knob_size = size * 0.41f;
    knob.AddComponent<UiRect>().SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                                {knob_size, knob_size});
    Image& dot = knob.AddComponent<Image>();
    dot.color = {1.f, 1.f, 1.f, 0.55f};
    dot.raycastTarget = false;
    Joystick& stick = base.AddComponent<Joystick>();
    stick.knob = &knob;
    return stick;
}

void Joystick::Update() {
    const PixelRect base = UiRect::ScreenRectOf(gameObject());
    const auto pointer = capture_.Track(engine().input(), base);
    glm::vec2 v{0.f};
    // The shorter side sets the radius, so the full circle fits inside a base that is not square.
    const float radius = std::min(base.width, base.height) * 0.5f;
    // The radius check keeps a base with no area from causing a division by zero.
    if (pointer && radius > 0.f) {
        glm::vec2 offset = (*pointer - base.center()) / radius;
        offset.y = -offset.y;  // screen y grows downwards; the stick's up is positive
        const float length = glm::length(offset);
        // Keeps the direction and limits the length to 1: with a radius of 100, a drag 150 to the
        // right gives 1.5 and then (1, 0).
        if (length > 1.f) offset /= length;
        // The value is not rescaled past the dead zone, so with 0.1 it goes from 0 straight to
        // 0.1.
        if (length >= deadZone) v = offset;
    }
    Apply(v);
}

void Joystick::OnDisable() {
    // Update tracks the pointer, so a hold left in place here could outlast the finger. Applying
    // zero also returns any deflected axis to 0.
    capture_.Release();
    Apply({0.f, 0.f});
}

void Joystick::Apply(glm::vec2 new_value) {
    value = new_value;
    if (knob) {
        UiRect* rect = knob->GetComponent<UiRect>();
        UiRect* own = GetComponent<UiRect>();
        if (rect && own) {
            // The knob's centre travels to the rim of the base, in the base's reference pixels.
            const glm::vec2 size = own->offsetMax - own->offsetMin;
            const glm::vec2 knob_size = rect->offsetMax - rect->offsetMin;
            // Half the base's shorter side is the full travel: on a base of 220, a value of (0, 1)
            // puts the knob's centre 110 above the middle.
            rect->SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, value * std::min(size.x, size.y) * 0.5f,
                                  knob_size);
        }
    }
    // Only changes are fed: a stick at rest never holds the axes at 0 against the keys.
    if (value.x != fed_.x && !horizontalAxis.empty())
        engine().input().FeedControlAxis(horizontalAxis, value.x);
    // Each axis is compared on its own, and the return to 0 on release is itself a change, so it
    // is fed once.
    if (value.y != fed_.y && !verticalAxis.empty()) engine().input().FeedControlAxis(verticalAxis, value.y);
    fed_ = value;
}

std::string Joystick::Describe() const {
    char line[64];
    std::snprintf(line, sizeof line, "value (%.2f, %.2f)%s", value.x, value.y, held() ? " held" : "");
    return line;
}

}  // namespace ts
