/*
 * Loads the garage tables against the names and wheel radii of the built car models and keeps the
 * result in the engine's resources under one key.
 */
#include "scenes/driving/game_content.h"

#include "assets/meshes/car_model.h"
#include "content/content_loader.h"
#include "platform/engine/engine.h"

namespace ts {

// A model's position in the list is its car index.
std::vector<CarModelFacts> BuiltCarModels() {
    std::vector<CarModelFacts> models;
    for (int i = 0; i < CarCount(); ++i) models.push_back({CarModelAt(i).name, CarModelAt(i).wheel_radius});
    return models;
}

const GarageContent& GameContent(Engine& engine) {
    return *engine.resources().GetOrAdd<GarageContent>("Content/Garage", [] {
        return std::make_shared<GarageContent>(LoadGarageContent(BuiltCarModels()));
    });
}

}  // namespace ts
