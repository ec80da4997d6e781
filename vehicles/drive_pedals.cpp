#include "vehicles/drive_pedals.h"

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts {

std::vector<glm::vec2> DrivePedals::Points() const {
    // A panel over the HUD takes every finger.
    if (const UiSystem* ui = engine().FindSystem<UiSystem>(); ui && ui->ModalOpen()) return {};
    return engine().input().PressPoints();
}

bool DrivePedals::Held(const Ref<GameObject>& pedal, const std::vector<glm::vec2>& points) const {
    if (!pedal || !pedal->activeInHierarchy()) return false;
    const PixelRect rect = UiRect::ScreenRectOf(*pedal);
    bool held = false;
    for (glm::vec2 p : points) held = held || rect.Contains(p);
    if (Image* image = pedal->GetComponent<Image>()) image->color.a = held ? 1.f : idleAlpha;
    return held;
}

void DrivePedals::Update() {
    const std::vector<glm::vec2> points = Points();
    const float vertical = (Held(Gas, points) ? 1.f : 0.f) - (Held(Brake, points) ? 1.f : 0.f);
    const float horizontal = (Held(Right, points) ? 1.f : 0.f) - (Held(Left, points) ? 1.f : 0.f);
    Feed(vertical, horizontal);
}

void DrivePedals::OnDisable() { Feed(0.f, 0.f); }

void DrivePedals::Feed(float vertical, float horizontal) {
    // Only changes are fed, so a pedal released does not keep overriding the keys at 0 (0 never
    // overrides anyway) and idle pedals cost nothing.
    if (vertical != vertical_) engine().input().FeedControlAxis("Vertical", vertical);
    if (horizontal != horizontal_) engine().input().FeedControlAxis("Horizontal", horizontal);
    vertical_ = vertical;
    horizontal_ = horizontal;
}

}  // namespace ts
