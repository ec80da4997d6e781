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
    {{0.f, 0.62f, 0.f}, 7.6f, 0.f},
    {{0.f, 0.55f, 0.f}, 5.8f, 215.f},
    {{0.f, 0.5f, 0.f}, 6.f, 270.f},
    {{0.f, 0.5f, 0.f}, 5.8f, 25.f},
    {{-0.2f, 0.38f, 0.f}, 3.4f, 250.f},
    {{0.f, 0.95f, 0.f}, 6.f, 200.f},
}};

}  // namespace

glm::vec3 ShowcasePivot() {
    return kSettings[0].pivot;
}

std::vector<glm::vec3> CarViewPivotPresets() {
    std::vector<glm::vec3> presets;
    for (size_t i = 1; i < kSettings.size(); ++i) presets.push_back(kSettings[i].pivot);
    return presets;
}

GarageScreens::View ViewOf(CarView view, Ref<GameObject> panel, std::string title) {
    const ViewSetting& s = kSettings[static_cast<size_t>(view)];
    GarageScreens::View out;
    out.panel = panel;
    out.title = std::move(title);
    out.pivotPreset = static_cast<int>(view) - 1;
    out.distance = s.distance;
    out.standAngle = s.standAngle;
    out.standTurns = view == CarView::Showcase;
    return out;
}

void AimAt(GarageScreens& screens, CarView view) {
    const ViewSetting& s = kSettings[static_cast<size_t>(view)];
    screens.Aim(static_cast<int>(view) - 1, s.distance, s.standAngle);
}

}  // namespace ts
