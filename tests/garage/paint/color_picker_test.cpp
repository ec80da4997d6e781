/*
 * Boots a small scene with two cars whose bodies share one material, then calls SetColor directly
 * and looks at two results: the index kept in the store and the colour on each body. SetUp has to
 * finish first, because the scene lambda fills in the pointers that the tests use. The picker
 * finds the player's car by its tag and picks the store key from the current car id.
 */
#include "garage/color_picker.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace ts {
namespace {

// The player's car with its painted body two levels down, and a parked car sharing the paint.
struct Picker : ::testing::Test {
    Engine engine{EngineConfig{3}};
    ColorPicker* picker = nullptr;
    MeshRenderer *playerBody = nullptr, *parkedBody = nullptr;
    std::shared_ptr<Material> paint = std::make_shared<Material>();

    // Nests the renderer as car, Model, Body, so painting succeeds just when the picker searches
    // below the tagged object's direct children.
    MeshRenderer& Body(Scene& s, GameObject& car) {
        GameObject& model = s.CreateObject("Model", &car.transform());
        MeshRenderer& body = s.CreateObject("Body", &model.transform()).AddComponent<MeshRenderer>();
        body.SetMaterial(paint);
        return body;
    }
    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& player = s.CreateObject("Car");
                                      player.SetTag("Player");
                                      playerBody = &Body(s, player);
                                      parkedBody = &Body(s, s.CreateObject("Parked"));
                                      picker = &s.CreateObject("Colours").AddComponent<ColorPicker>();
                                      picker->Colors = {colors::kWhite, Color{1.f, 0.f, 0.f, 1.f}};
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
    }
};

TEST_F(Picker, PaintsThePlayersBodyAndStoresTheIndexForTheKitsCar) {
    engine.store().WriteInt(keys::kCarId, 2);
    // Index 1 is red. Index 0 is white, which the body already shows, so painting it would prove
    // nothing.
    picker->SetColor(1);
    EXPECT_EQ(engine.store().ReadInt(keys::ParkingCarColor(2), -1), 1);
    EXPECT_EQ(playerBody->material()->color(), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(parkedBody->material()->color(), colors::kWhite) << "the shared paint is untouched";
}

TEST_F(Picker, AnIndexOutsideTheColoursStoresAndPaintsNothing) {
    // With two colours the valid indices are 0 and 1, so -1 and 2 are the nearest misses on each
    // side. No car id is stored here, hence the key of car 0.
    for (int id : {-1, 2}) {
        picker->SetColor(id);
        EXPECT_EQ(engine.store().ReadInt(keys::ParkingCarColor(0), -1), -1) << id;
    }
    EXPECT_EQ(playerBody->material()->color(), colors::kWhite);
}

TEST_F(Picker, WithoutAPlayerTheChoiceIsStillStored) {
    engine.activeScene().FindWithTag("Player")->SetTag("Untagged");
    picker->SetColor(0);
    EXPECT_EQ(engine.store().ReadInt(keys::ParkingCarColor(0), -1), 0);
}

}  // namespace
}  // namespace ts
