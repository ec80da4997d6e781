/*
 * Puts one menu camera into scenes of different names and checks whether its object is still
 * active after the first frame. The scene name alone decides the outcome.
 */
#include "cameras/menu_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

namespace ts {
namespace {

struct SceneCase {
    const char* scene;
    bool stays_on;
};

class MenuCameraIn : public ::testing::TestWithParam<SceneCase> {};

TEST_P(MenuCameraIn, SwitchesOffInAnyGarageScene) {
    Engine engine{EngineConfig{1}};
    GameObject* camera = nullptr;
    engine.scenes().Register({GetParam().scene, [&](Scene& s) {
                                  camera = &s.CreateObject("MenuCamera");
                                  camera->AddComponent<MenuCamera>();
                              }});
    ASSERT_TRUE(engine.Boot(GetParam().scene));
    engine.Frame(1.f / 60);
    EXPECT_EQ(camera->activeSelf(), GetParam().stays_on);
}

// NightGarage2 shows that "Garage" counts anywhere in the name, and the lower-case garage that the
// match respects case.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuCameraIn,
                         ::testing::Values(SceneCase{"Garage", false}, SceneCase{"NightGarage2", false},
                                           SceneCase{"Menu", true}, SceneCase{"garage", true}));

}  // namespace
}  // namespace ts
