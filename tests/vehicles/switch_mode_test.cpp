/*
 * Boots a scene with a boat, its camera, a player and a start marker, then feeds the two number
 * keys one frame at a time and checks which side is live. With the boat live its body is
 * non-kinematic and its camera active; on foot the body is kinematic, the camera is off and the
 * player stands on the marker.
 */
#include "vehicles/city/switch_mode.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace ts {
namespace {

TEST(SwitchModeTest, BothKeysEndTheFrameWalkingAtTheMarker) {
    Engine engine{EngineConfig{1}};
    switchMode* mode = nullptr;
    Rigidbody* body = nullptr;
    GameObject *camera = nullptr, *player = nullptr;
    engine.scenes().Register({"T", [&](Scene& s) {
                                  GameObject& boat = s.CreateObject("Boat");
                                  body = &boat.AddComponent<Rigidbody>();
                                  camera = &s.CreateObject("BoatCamera");
                                  player = &s.CreateObject("Player");
                                  GameObject& start = s.CreateObject("Start");
                                  start.transform().SetPosition({4.f, 0.f, 9.f});
                                  mode = &s.CreateObject("Switch").AddComponent<switchMode>();
                                  mode->boat = &boat;
                                  mode->boatCamera = camera;
                                  mode->player = player;
                                  mode->playerStartPos = &start;
                              }});
    engine.Boot("T");
    // No key has been fed yet, so this frame pins the starting state as on foot.
    engine.Frame(0.02f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(camera->activeSelf());
    engine.input().FeedKey(KeyCode::Alpha1, true);
    engine.Frame(0.02f);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    // No release is fed for Alpha1, so Alpha2 arrives on top of it and walking must still be the
    // outcome.
    engine.input().FeedKey(KeyCode::Alpha2, true);
    engine.Frame(0.02f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), glm::vec3(4.f, 0.f, 9.f));
}

}  // namespace
}  // namespace ts
