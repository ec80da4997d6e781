#pragma once
// The livery painter's screen: the painter with its canvas rig, the brush panel on the left
// (decals, size, rotation, tint) and the placing and saving panel on the right (zones, arrows,
// apply, flips, undo, clear, the save and load slots).

#include <vector>

#include "scenes/garage/garage_panels.h"
#include "garage/texture_painter.h"

namespace ts {

struct LiveryScreen {
    GameObject* panel = nullptr;
    TexturePainter* painter = nullptr;
};

// `cars` are the catalogue's car objects by car index; the painter takes their body materials from
// the paint screen and the catalogue hands it every car change.
LiveryScreen BuildLiveryPanel(GarageUi& ui, const std::vector<GameObject*>& cars);

}  // namespace ts
