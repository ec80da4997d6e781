#pragma once
// Where the garage camera looks from: the camera pivot's preset positions and, per view, the orbit
// distance and the angle the stand holds the car at so that part faces the camera.

#include <glm/vec3.hpp>
#include <vector>

#include "scenes/garage/garage_screens.h"

namespace ts {

enum class CarView { Showcase, Front, Side, Rear, Wheel, Top };

// Which screen edge a screen's panel covers; the car moves out from under it.
enum class PanelSide { Both, Left, Right };

// Pivot positions are in the stand's space, which is the car's own (nose along +Z) lifted onto
// the stand, so a preset stays on its part of the car whatever angle the stand holds.
// Where the pivot starts: the catalogue's view.
glm::vec3 ShowcasePivot();
// The pivot's preset positions, one per CarView after Showcase (the pivot's own start position).
// `wheel` is the close-up's wheel centre.
std::vector<glm::vec3> CarViewPivotPresets(glm::vec3 wheel);
// A screen's view set to look at `view`.
GarageScreens::View ViewOf(CarView view, PanelSide side, Ref<GameObject> panel, std::string title);
// Turns the current screen's view to `view`.
void AimAt(GarageScreens& screens, CarView view, PanelSide side);

}  // namespace ts
