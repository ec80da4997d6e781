#include "scenes/garage/garage_views.h"

#include <array>

namespace ts {
namespace {

struct ViewSetting {
    glm::vec3 pivot;
    float distance;
    float standAngle;  // the car's nose points along the stand's +Z; the camera looks along +Z
};

// Indexed by CarView. The showcase keeps the stand turning; its angle is unused.
constexpr std::array<ViewSetting, 6> kSettings = {{
    {{0.f, 0.56f, 0.f}, 8.2f, 0.f},
    {{0.f, 0.5f, 0.f}, 6.4f, 215.f},
    {{0.f, 0.45f, 0.f}, 6.6f, 270.f},
    {{0.f, 0.45f, 0.f}, 6.4f, 25.f},
    {{0.f, 0.3f, 0.f}, 2.6f, 245.f},
    {{0.f, 0.9f, 0.f}, 6.6f, 200.f},
}};

}  // namespace

glm::vec3 ShowcasePivot() {
    return kSettings[0].pivot;
}

// Shares of the orbit distance that put the car in the middle of the room a panel leaves (a 45
// degree view on a 16:9 screen), for when nothing is shown to frame.
float SideShift(PanelSide side) {
    switch (side) {
        case PanelSide::Left:
            return 0.23f;
        case PanelSide::Right:
            return -0.26f;
        case PanelSide::Both:
            return 0.07f;
    }
    return 0.f;
}

namespace {
// The wheel close-up frames its wheel; every other view the whole car.
GarageScreens::View::Frame FrameOf(CarView view) {
    return view == CarView::Wheel ? GarageScreens::View::Frame::Wheel : GarageScreens::View::Frame::Car;
}
}  // namespace

std::vector<glm::vec3> CarViewPivotPresets(glm::vec3 wheel) {
    std::vector<glm::vec3> presets;
    for (size_t i = 1; i < kSettings.size(); ++i)
        presets.push_back(static_cast<CarView>(i) == CarView::Wheel ? wheel : kSettings[i].pivot);
    return presets;
}

GarageScreens::View ViewOf(CarView view, PanelSide side, Ref<GameObject> panel, std::string title) {
    const ViewSetting& s = kSettings[static_cast<size_t>(view)];
    GarageScreens::View out;
    out.panel = panel;
    out.title = std::move(title);
    out.pivotPreset = static_cast<int>(view) - 1;
    out.distance = s.distance;
    out.standAngle = s.standAngle;
    out.standTurns = view == CarView::Showcase;
    out.sideShift = SideShift(side);
    out.frame = FrameOf(view);
    return out;
}

void AimAt(GarageScreens& screens, CarView view, PanelSide side) {
    const ViewSetting& s = kSettings[static_cast<size_t>(view)];
    screens.Aim(static_cast<int>(view) - 1, s.distance, s.standAngle, SideShift(side), FrameOf(view));
}

}  // namespace ts
