#include "scenes/garage/garage_screens.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"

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

void GarageScreens::Aim(int pivot_preset, float distance, float stand_angle, float side_shift, View::Frame frame) {
    aim_.pivotPreset = pivot_preset;
    aim_.frame = frame;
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

namespace {

// The corners of the box round what a view frames, in the stand's space.
std::optional<std::vector<glm::vec3>> FramedCorners(const GameObject& car, const GameObject& stand,
                                                   GarageScreens::View::Frame frame) {
    if (frame == GarageScreens::View::Frame::Car) return ShownCorners(car, stand);
    // The close-up's wheel: the front one on the stand's left, as the pivot's preset takes it, with
    // its arch round it.
    for (const char* name : {"WheelFL", "WheelFR"}) {
        const Transform* wheel = car.transform().Find(name);
        if (!wheel) continue;
        std::optional<std::vector<glm::vec3>> corners = ShownCorners(wheel->gameObject(), stand);
        if (!corners) continue;
        glm::vec3 middle{0.f};
        for (const glm::vec3& c : *corners) middle += c / static_cast<float>(corners->size());
        if (middle.x >= 0.f) continue;
        constexpr float kArch = 1.7f;
        for (glm::vec3& c : *corners) c = middle + (c - middle) * kArch;
        return corners;
    }
    return std::nullopt;
}

}  // namespace

std::optional<CameraFraming> GarageScreens::Framing() const {
    if (!Stand || !Orbit) return std::nullopt;
    const GameObject* car = nullptr;
    for (const Ref<GameObject>& c : Cars)
        if (c && c->activeInHierarchy()) {
            car = c.get();
            break;
        }
    if (!car) return std::nullopt;
    const std::optional<std::vector<glm::vec3>> corners = FramedCorners(*car, *Stand, aim_.frame);
    if (!corners) return std::nullopt;

    // The stand as it will stand: at the view's angle, or on the catalogue at any angle it turns to,
    // which the circle the car's corners sweep (a polygon round it) covers.
    const Transform& stand = Stand->transform();
    const glm::vec3 scale = stand.localScale();
    std::vector<glm::vec3> points;
    if (aim_.standTurns) {
        float radius = 0.f, low = corners->front().y, high = low;
        for (const glm::vec3& c : *corners) {
            radius = std::max(radius, std::hypot(c.x * scale.x, c.z * scale.z));
            low = std::min(low, c.y * scale.y);
            high = std::max(high, c.y * scale.y);
        }
        constexpr int kSides = 16;
        radius /= std::cos(glm::pi<float>() / kSides);
        for (int i = 0; i < kSides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
            for (float y : {low, high})
                points.push_back(stand.position() + glm::vec3(radius * std::sin(a), y, radius * std::cos(a)));
        }
    } else {
        const glm::quat turn = EulerToQuat({0.f, aim_.standAngle, 0.f});
        for (const glm::vec3& c : *corners) points.push_back(stand.position() + turn * (c * scale));
    }
    glm::vec3 low = points.front(), high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }

    const Screen& screen = engine().screen();
    const PixelRect whole{0.f, 0.f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    std::vector<PixelRect> covers;
    for (const Ref<GameObject>& c : Covers)
        if (c && c->activeInHierarchy()) covers.push_back(UiRect::ScreenRectOf(*c));
    const float aspect = ViewCamera ? ViewCamera->aspect() : whole.width / std::max(whole.height, 1.f);
    // The rotation the orbit gives the camera this frame.
    const glm::quat rotation = EulerToQuat({Orbit->pitch(), Orbit->yaw(), 0.f});
    // Far enough that the box's nearest corner is not much bigger on screen than its farthest.
    const float least = MinDistance * glm::length(high - low) * 0.5f;
    return FramePoints(points, (low + high) * 0.5f, rotation, FieldOfView, aspect, FreeArea(whole, covers),
                       Margin, least);
}

void GarageScreens::Update() {
    if (views.empty()) return;
    const View* view = &aim_;
    const float step = 1.f - std::exp(-Ease * engine().time().deltaTime);
    const std::optional<CameraFraming> framing = Framing();
    if (framing && Orbit) {
        // The player may zoom a little beyond the framed view either way.
        Orbit->minDistance = std::min(Orbit->minDistance, framing->distance);
        Orbit->maxDistance = std::max(Orbit->maxDistance, framing->distance * 1.3f);
    }
    const float aimed_distance = framing ? framing->distance : view->distance;
    if (Orbit && easing_distance_) {
        if (Orbit->distance != eased_distance_) {
            easing_distance_ = false;  // the player zoomed
        } else {
            Orbit->distance += (aimed_distance - Orbit->distance) * step;
            if (std::abs(aimed_distance - Orbit->distance) < 1e-3f) {
                Orbit->distance = aimed_distance;
                easing_distance_ = false;
            }
            eased_distance_ = Orbit->distance;
        }
    }
    side_shift_ += (view->sideShift - side_shift_) * step;
    if (OrbitTarget && framing) {
        if (!framed_) target_ = framing->target;
        framed_ = true;
        target_ += (framing->target - target_) * step;
        OrbitTarget->transform().SetPosition(target_);
    } else if (OrbitTarget && Pivot && Pivot->CameraPivot && Orbit) {
        framed_ = false;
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
