#pragma once
// The shared materials of the world pieces, made once per engine and kept in its Resources as
// "Material/World/<name>".

#include <memory>

#include "platform/engine/object_templates.h"
#include "platform/render/material.h"

namespace ts {

enum class WorldPaint {
    Asphalt,
    LaneWhite,
    LaneYellow,
    Kerb,
    Concrete,
    Grass,
    Water,
    GarageFloor,
    GarageWall,
    Metal,
    DarkMetal,
    Rubber,
    Glass,
    Lamp,
    Bark,
    Leaves,
    Pine,
    ConeOrange,
    White,
    Red,
    Yellow,
    Blue,
    Hull,
    Wood,
    CheckpointGlow,
};

std::shared_ptr<Material> WorldMaterial(Resources& resources, WorldPaint paint);
// A facade material for buildings: the window picture tinted by one of a few wall colours.
std::shared_ptr<Material> FacadeMaterial(Resources& resources, int colour_index);
inline constexpr int kFacadeColourCount = 6;

}  // namespace ts
