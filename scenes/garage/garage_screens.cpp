#include "scenes/garage/garage_screens.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/engine.h"

namespace ts {

void GarageScreens::Start() {
    Show(current_);
    side_shift_ = aim_.sideShift;
}

void GarageScreens::Show(GarageScreen screen) {
    current_ = screen;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i].panel) views[i].panel->SetActive(i == static_cast<size_t>(screen));
    RestoreMenuBar();
    const auto index = static_cast<size_t>(screen);
    if (index >= views.size()) return;
    aim_ = views[index];
    if (Title) Title->text = aim_.title;
    ApplyAim();
}

void GarageScreens::Aim(int pivot_preset, float distance, float stand_angle, float side_shift) {
    aim_.pivotPreset = pivot_preset;
    aim_.sideShift = side_shift;
    aim_.distance = distance;
    aim_.standAngle = stand_angle;
    aim_.standTurns = false;
    ApplyAim();
}

void GarageScreens::ApplyAim() {
    easing_distance_ = Orbit != nullptr;
    if (Orbit) eased_distance_ = Orbit->distance;
    if (Pivot) {
        if (aim_.pivotPreset < 0)
            Pivot->MoveCamPivotInizial();
        else
            Pivot->MoveCamPivot(aim_.pivotPreset);
    }
    if (StandTurn) StandTurn->RotationIntensity = aim_.standTurns ? TurnRate : 0.f;
}

void GarageScreens::RestoreMenuBar() {
    if (!MenuBar) return;
    const bool blocked = MenuBlocker && MenuBlocker->activeSelf();
    MenuBar->SetActive(current_ == GarageScreen::Catalogue && !blocked);
}

void GarageScreens::Update() {
    if (views.empty()) return;
    const View* view = &aim_;
    const float step = 1.f - std::exp(-Ease * engine().time().deltaTime);
    if (Orbit && easing_distance_) {
        if (Orbit->distance != eased_distance_) {
            easing_distance_ = false;  // the player zoomed
        } else {
            Orbit->distance += (view->distance - Orbit->distance) * step;
            if (std::abs(view->distance - Orbit->distance) < 1e-3f) {
                Orbit->distance = view->distance;
                easing_distance_ = false;
            }
            eased_distance_ = Orbit->distance;
        }
    }
    side_shift_ += (view->sideShift - side_shift_) * step;
    if (OrbitTarget && Pivot && Pivot->CameraPivot && Orbit) {
        const glm::vec3 right = Orbit->transform().rotation() * glm::vec3(1.f, 0.f, 0.f);
        OrbitTarget->transform().SetPosition(Pivot->CameraPivot->transform().position() -
                                             right * (side_shift_ * Orbit->distance));
    }
    if (Stand && !view->standTurns) {
        // The yaw is read off the forward axis: Euler angles read back from a turned stand may come
        // out as an equivalent triple with a flipped pitch and roll.
        const glm::vec3 forward = Stand->transform().localRotation() * glm::vec3(0.f, 0.f, 1.f);
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        // The short way round, whatever angle the turning left the stand at.
        const float gap = std::remainder(view->standAngle - yaw, 360.f);
        Stand->transform().SetLocalEulerAngles({0.f, yaw + gap * step, 0.f});
    }
}

}  // namespace ts
