#pragma once
// Where the garage camera looks from: the camera pivot's preset positions and, per view, the orbit
// distance and the angle the stand holds the car at so that part faces the camera.

#include <glm/vec3.hpp>
#include <vector>

#include "scenes/garage/garage_screens.h"

namespace ts {

enum class CarView { Showcase, Front, Side, Rear, Wheel, Top };

// Where the pivot starts: the catalogue's view.
glm::vec3 ShowcasePivot();
// The pivot's preset positions, one per CarView after Showcase (the pivot's own start position).
std::vector<glm::vec3> CarViewPivotPresets();
// A screen's view set to look at `view`.
GarageScreens::View ViewOf(CarView view, Ref<GameObject> panel, std::string title);
// Turns the current screen's view to `view`.
void AimAt(GarageScreens& screens, CarView view);

}  // namespace ts
