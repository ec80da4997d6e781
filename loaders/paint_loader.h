#pragma once
// On the player's car in a driving scene: shows the paint the player chose in the garage (body
// colour, gloss, metal, livery, glass tint and opacity, rim colour and the steady neon colour), with
// the garage's own fresh-store defaults, so the car looks on the road as it did on the stand. A
// pulsing neon is LoadNeon's; the colour set here is what a steady neon shows.
//
// Reads: 3RedMat/GreenMat/BlueMat, 3GlossMat, 3MetalMat, 3Livery, 3GlassR..A, 3wheel1R..B,
// 3neonR..B; a painted livery (99..104) from Livery_<car><slot>.png in LiveryFolder.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/projector.h"
#include "platform/render/texture.h"

namespace ts {

class PaintLoader : public Component {
  public:
    int CarNumber = 0;  // catalogue car index
    // The car's own materials (BuildCar makes them per car): the body paint, which the body-kit
    // parts share, the glass, and the rim material every wheel set shares.
    std::shared_ptr<Material> BodyMaterial;
    std::shared_ptr<Material> GlassMaterial;
    std::shared_ptr<Material> RimMaterial;
    Ref<Projector> NeonProjector;
    std::vector<std::shared_ptr<Texture>> Livery;  // predefined liveries, livery number = position
    // Where painted liveries are read from; empty: "Livery" in the working directory, as in the
    // garage (see paint::LiveryFolder).
    std::filesystem::path LiveryFolder;

    // Adds a loader for catalogue car `car_index` to `car`, a BuildCar tree, with its materials, the
    // predefined liveries and the save folder's livery folder filled in.
    static PaintLoader& SetUpFromBuiltCar(GameObject& car, int car_index);

    void Start() override;

  private:
    void ShowLivery(int livery);
    void ShowDefaultLivery();
};

}  // namespace ts
