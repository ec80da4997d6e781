#pragma once
// Fills the garage components' per-car rows from the tables. The scene set-up builds the models and
// part objects and passes them in; row i of every component is car index i.

#include <functional>
#include <vector>

#include "content/garage_content.h"
#include "core/store_keys.h"

namespace ts {

class CarSelector;
class CarRepairSystem;
class GameObject;
class PerformanceTuning;
class TuningController;

// Catalogue rows: names, prices and base figures; car_models[i] becomes car i's model (a car without
// a model is left without one).
void FillCatalogue(CarSelector& catalogue, const GarageContent& content,
                   const std::vector<GameObject*>& car_models);

// The part objects of one body-kit entry: one object, or for wheels the four of a set in the order
// front right, rear right, front left, rear left.
using PartModels = std::function<std::vector<GameObject*>(int car, keys::BodyPart part, int entry)>;

// Body-kit rows: car names and every entry's price, with the objects `models` gives (none when null).
void FillBodyKits(TuningController& screen, const GarageContent& content, const PartModels& models);

// Performance rows: car names, stock figures from the catalogue table, and every stage.
void FillPerformance(PerformanceTuning& screen, const GarageContent& content);

// Repair rows: car names and damage prices; damage_models[i] becomes car i's damaged look.
void FillRepair(CarRepairSystem& shop, const GarageContent& content,
                const std::vector<GameObject*>& damage_models);

}  // namespace ts
