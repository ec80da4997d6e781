#pragma once
// The garage tables the running game uses, loaded and checked once per engine against the car
// models the game builds (RegisterGameScenes asks first, so a bad table is reported at start). The
// scene set-up hands them to the components that read a car's figures.

#include <memory>
#include <vector>

#include "content/garage_content.h"

namespace ts {

class Engine;

// The car models of this build, in car index order, as the tables are checked against them.
std::vector<CarModelFacts> BuiltCarModels();

const GarageContent& GameContent(Engine& engine);

}  // namespace ts
