#pragma once
// The garage tables the running game uses, loaded and checked once per engine (the first scene that
// asks), against the car models the game builds.

#include <memory>
#include <vector>

#include "content/garage_content.h"

namespace ts {

class Engine;

// The car models of this build, in car index order, as the tables are checked against them.
std::vector<CarModelFacts> BuiltCarModels();

const GarageContent& GameContent(Engine& engine);

}  // namespace ts
